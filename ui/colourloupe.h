#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

// The loupe that follows the pointer while a colour is picked from the screen: the pixels
// around the pointer, magnified so that single pixels can be aimed at, the one a click would
// take outlined in the middle, its hex code with a swatch underneath, and how to take or
// give up.
class ColourLoupe : public QWidget {
    Q_OBJECT

public:
    // Device pixels across; odd, so that one of them is the pointer's.
    static constexpr int Span = 11;

    ColourLoupe();

    // Span x Span device pixels centred on the pointer; transparent where off the screen.
    void setPixels(const QImage &pixels);
    QColor centreColour() const;
    // Puts the loupe beside the pointer, given in device pixels, on the side where it fits.
    void followPointer(const QPoint &devicePosition);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect magnifiedArea() const;
    QRect swatchArea() const;

    QImage m_pixels;
    QLabel *m_code;
    QLabel *m_hint;
    int m_textRow = 0;
};
