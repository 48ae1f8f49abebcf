/*
 * Sums the bytes a finished tree holds, counting reserved capacity; a name's text counts apart
 * only above 15 characters.
 */
#include "document/htmltree.h"

std::size_t HtmlTree::memoryBytes() const
{
    std::size_t bytes = sizeof(HtmlTree) + m_nodes.capacity() * sizeof(HtmlNode) +
                        m_attributes.capacity() * sizeof(HtmlAttribute) + m_ownText.capacity() +
                        m_names.capacity() * sizeof(std::string);
    for (const std::string &name : m_names)
        bytes += name.capacity() > 15 ? name.capacity() : 0;
    return bytes;
}
