/*
 * Gives a menu bar an empty icon for its extension button and leaves other icons to the base
 * style.
 */
#include "leanstyle.h"

#include <QIcon>
#include <QMenuBar>

QIcon LeanStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                              const QWidget *widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton && qobject_cast<const QMenuBar *>(widget))
        return {};
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
