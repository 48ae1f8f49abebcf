#pragma once

#include "attribute.h"

#include <QHash>
#include <QObject>

class MainForm;
class QLabel;

// Adds to a preview sample's tool tip what Make readable would give its row, worked out
// when the tip is asked for: the search costs about a millisecond a level, too much to
// spend on every colour change or at start-up.
class SampleTips : public QObject {
public:
    SampleTips(QObject *parent, const MainForm &form);
    void Watch(QLabel *sample, Attribute row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const MainForm &m_form;
    QHash<QObject *, Attribute> m_rows;
};
