/*
 * Gives marked labels a value of their own for screen readers. The mark is a dynamic property on
 * the label, which the installed factory looks for when Qt asks for an object's interface. Mark a
 * label before that first happens, because Qt caches the interface it gets.
 */
#include "codelabelaccessible.h"

#include <QAccessibleWidget>
#include <QLabel>

#include <utility>

namespace {

class CodeLabelAccessible : public QAccessibleWidget {
public:
    explicit CodeLabelAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

constexpr const char *CodeLabelProperty = "codeLabel";

QAccessibleInterface *CodeLabelAccessibleFactory(const QString &className, QObject *object)
{
    // Qt asks for each class up the inheritance chain, so subclasses of QLabel match too.
    if (className != QLatin1String("QLabel") || !object->property(CodeLabelProperty).toBool())
        return nullptr;
    return new CodeLabelAccessible(static_cast<QLabel *>(object));
}

} // namespace

void MarkAsCodeLabel(QLabel *label)
{
    label->setProperty(CodeLabelProperty, true);
}

void InstallCodeLabelAccessibility()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    QAccessible::installFactory(CodeLabelAccessibleFactory);
}

void AnnounceCodeChanged(QLabel *label)
{
    QAccessibleValueChangeEvent event(label, label->text());
    QAccessible::updateAccessibility(&event);
}
