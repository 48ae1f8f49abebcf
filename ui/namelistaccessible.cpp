#include "namelistaccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>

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
        state.editable = true;
        state.expandable = true;
        return state;
    }
};

} // namespace

QAccessibleInterface *NameListAccessibleFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QComboBox") || !object->property("nameList").toBool())
        return nullptr;
    return new NameListAccessible(static_cast<QComboBox *>(object));
}
