#pragma once

#include "attribute.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

class QLabel;
class QWidget;

// The sample text and link words on the chosen background, with the grey frame drawn
// over the label edges. Each sample's tool tip and accessible description tell its
// contrast, kept up to date with every colour shown.
class PreviewPanel {
public:
    PreviewPanel(QWidget *client, const QHash<QString, QLabel *> &labels);

    void ShowColour(Attribute attribute, std::int32_t colourValue);

private:
    void describeContrast(Attribute attribute);

    // The labels each attribute colours, in the order they are written.
    std::array<QList<QLabel *>, 5> m_labelsOf;
    QHash<QLabel *, QString> m_helpTexts;
    std::array<std::int32_t, 5> m_colours{};
};
