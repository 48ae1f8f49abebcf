#pragma once

#include "attribute.h"

#include <QHash>
#include <QString>

#include <cstdint>

class QLabel;
class QWidget;

// The sample text and link words on the chosen background, with the grey frame drawn
// over the label edges.
class PreviewPanel {
public:
    PreviewPanel(QWidget *client, const QHash<QString, QLabel *> &labels);

    void ShowColour(Attribute attribute, std::int32_t colourValue);

private:
    QHash<QString, QLabel *> m_labels;
};
