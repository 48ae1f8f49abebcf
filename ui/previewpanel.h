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
    struct Sample {
        QLabel *label;
        Attribute textColour; // its background is always BGCOLOR's
    };
    // Gives the samples the largest serif size at which each shows its whole text, and
    // draws the frame over them, which are the client area's.
    PreviewPanel(QWidget *client, const QList<Sample> &samples);

    void ShowColour(Attribute attribute, std::int32_t colourValue);

private:
    void describeContrast(Attribute attribute);

    // The labels whose text each attribute colours; the background colours them all.
    std::array<QList<QLabel *>, 5> m_textsOf;
    QList<QLabel *> m_samples;
    QHash<QLabel *, QString> m_helpTexts;
    std::array<std::int32_t, 5> m_colours{};
};
