/*
 * Follows a combo box through its change signals and keeps its present and previous contents, so
 * that a refused pick can be undone.
 */
#include "ui/ComboPickMemory.h"

#include <QComboBox>

ComboPickMemory::ComboPickMemory(QComboBox* combo) : QObject(combo), m_combo(combo), m_now(shownNow()), m_before(m_now)
{
    // The text changes first and the index with it; either signal may come alone.
    connect(combo, &QComboBox::editTextChanged, this, &ComboPickMemory::noteChange);
    connect(combo, &QComboBox::currentIndexChanged, this, &ComboPickMemory::noteChange);
}

ComboPickMemory::Shown ComboPickMemory::shownNow() const
{
    return {m_combo->currentIndex(), m_combo->currentText()};
}

void ComboPickMemory::noteChange()
{
    const Shown now = shownNow();
    // One pick can raise both signals. Without this test the second would copy the picked state
    // into m_before and lose the one to go back to.
    if (now == m_now)
        return;
    m_before = m_now;
    m_now = now;
}

void ComboPickMemory::restoreBeforePick()
{
    // Copied first, because the two setters below raise the signals that make noteChange overwrite
    // m_before.
    const Shown before = m_before;
    m_combo->setCurrentIndex(before.index);
    // Set after the index, which brings its own item text; typed text that matches no item would
    // otherwise be lost.
    m_combo->setEditText(before.text);
    pickHandled();
}

void ComboPickMemory::pickHandled()
{
    m_now = shownNow();
    m_before = m_now;
}
