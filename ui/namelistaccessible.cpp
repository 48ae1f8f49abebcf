/*
 * Gives marked combo boxes an accessible interface that reports the current text as the value and
 * leaves the name to QAccessibleWidget. The mark is a dynamic property the factory looks for, so
 * marking a list and installing the factory work as a pair.
 */
#include "namelistaccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>

#include <utility>

namespace {

class NameListAccessible : public QAccessibleWidget {
public:
    explicit NameListAccessible(QComboBox *list)
        : QAccessibleWidget(list, QAccessible::ComboBox)
    {}

    QString text(QAccessible::Text kind) const override
    {
        const auto *list = static_cast<const QComboBox *>(widget());
        if (kind == QAccessible::Value)
            return list->currentText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The base class knows only plain widgets, so what a combo box adds is set here.
        state.editable = true;
        state.expandable = true;
        return state;
    }
};

constexpr const char *NameListProperty = "nameList";

QAccessibleInterface *NameListAccessibleFactory(const QString &className, QObject *object)
{
    // Null leaves other objects, unmarked combo boxes included, to Qt's own choice.
    if (className != QLatin1String("QComboBox") || !object->property(NameListProperty).toBool())
        return nullptr;
    return new NameListAccessible(static_cast<QComboBox *>(object));
}

} // namespace

void MarkAsNameList(QComboBox *list)
{
    list->setProperty(NameListProperty, true);
}

void InstallNameListAccessibility()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(NameListAccessibleFactory);
}
