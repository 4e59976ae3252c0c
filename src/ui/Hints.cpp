/*
 * Applies the hint delay and colours to the whole application and keeps each control's hint text
 * on the control itself.
 */
#include "ui/Hints.h"

#include "ui/StylePictures.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QToolTip>
#include <QVariant>
#include <QWidget>

namespace {

class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return HintSettings::ShowDelayMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void installHintSettings(QApplication& application)
{
    // The name is read first because setStyle deletes the style it replaces; the new one wraps a
    // fresh style of that name.
    const QString styleName = application.style()->name();
    application.setStyle(new HintStyle(styleName));
    preloadStylePictures(styleName);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, QColor(0, 255, 0));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
}

void setHint(QWidget* widget, const QString& text, bool shown)
{
    // hintOf reads this property, not the tooltip, so it also finds a hint set with `shown` false,
    // whose tooltip is empty.
    widget->setProperty("hint", text);
    widget->setAccessibleDescription(text);
    widget->setToolTip(shown ? text : QString());
    widget->setToolTipDuration(HintSettings::HideAfterMs);
}

QString hintOf(const QWidget* widget)
{
    return widget->property("hint").toString();
}
