/*
 * Keeps the program's CR-ended text beside its widget form, and lets each numbered part label
 * report a press by its index.
 */
#include "projector/DeskControls.h"

#include "platform/TextCodec.h"

namespace projector {

CrLabel::CrLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void CrLabel::setValue(const QString& text)
{
    m_value = text;
    setText(platform::textcodec::toWidget(text));
}

part::part(int index, QWidget* parent) : CrLabel(parent), m_index(index)
{
    setObjectName(QStringLiteral("part_") + QString::number(index));
}

void part::mousePressEvent(QMouseEvent* event)
{
    // A part with no handler set still gets the label's own press handling.
    if (mouseDown)
        mouseDown(m_index);
    CrLabel::mousePressEvent(event);
}

} // namespace projector
