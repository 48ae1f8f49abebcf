/*
 * Picks a pair's contrast minimum, using the level only against BGCOLOR.
 */
#include "checkpair.h"

#include "contrast.h"

double PairMinimum(const CheckPair &pair, ReadableLevel level)
{
    return pair.second == Attribute::BGCOLOR ? TextMinimum(level) : LinkToTextMinimum;
}
