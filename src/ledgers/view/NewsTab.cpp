#include "ledgers/view/NewsTab.h"

#include "core/Failure.h"
#include "core/MemoText.h"
#include "tables/DocumentRevision.h"
#include "ui/AppContext.h"
#include "ui/Controls.h"
#include "ui/Hints.h"
#include "ui/LevelSwitches.h"
#include "ui/StatusLabel.h"
#include "ui/StorableText.h"
#include "ui/UnsavedChanges.h"
#include "ui/UnsavedWork.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

NewsTab::NewsTab(AppContext& context, QWidget* parent)
    : DeferredPage(parent), m_context(context), m_text(new DocumentRevision(this)),
      m_changes(new UnsavedChanges(QStringLiteral("Текст новостей изменён и не сохранён."), this))
{
    setObjectName(QStringLiteral("TabSheet6"));
    m_changes->follow(m_text);
}

void NewsTab::makeControls()
{
    Memo4 = makeMemo(this, QStringLiteral("Memo4"));
    setBold(Memo4);
    Memo4->setFrameShape(QFrame::NoFrame);
    Memo4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo4->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    Button47 = makeButton(this, QStringLiteral("Button47"), QStringLiteral("Открыть"), true);
    setHint(Button47, QStringLiteral("Открыть загруженные новости"));
    Button48 = makeButton(this, QStringLiteral("Button48"), QStringLiteral("Сохранить"));
    setHint(Button48, QStringLiteral("Сохраняет текст в документ"));
    Button45 = makeButton(this, QStringLiteral("Button45"), QStringLiteral("Загрузить с сервера"));
    setHint(Button45, QStringLiteral("Загрузить последние новости в клане"));
    Button46 = makeButton(this, QStringLiteral("Button46"), QStringLiteral("Выгрузить на сервер"));
    setHint(Button46, QStringLiteral("Выгрузить изменённый документ на сервер"));
    Label49 = makeFtpStatusLabel(this, QStringLiteral("Label49"), StatusTexts::Plain);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Memo4, 0, 0, 6, 1);
    int row = 0;
    for (QWidget* widget : {static_cast<QWidget*>(Button47), static_cast<QWidget*>(Button48),
             static_cast<QWidget*>(Button45), static_cast<QWidget*>(Button46), static_cast<QWidget*>(Label49)})
        layout->addWidget(widget, row++, 1);
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(0, 1);

    m_context.onClick(Button47, [this] { Button47Click(); });
    m_context.onFileChangeClick(Button48, [this] { Button48Click(); });
    connect(Memo4, &QPlainTextEdit::textChanged, m_text, &DocumentRevision::moveOn);
    m_changes->save = [this] { Button48Click(); };
    followLevels(m_context.state, this, {{Button46, StaffOnly}, {Button48, StaffOrKept}, {Memo4, StaffOnly}});
}

namespace {

void refuseBeyondCapacity(const QString& text)
{
    if (text.size() > NewsCapacity)
        throw Failure(QStringLiteral("Text exceeds memo capacity"));
}

} // namespace

QString NewsTab::filePath() const
{
    return m_context.folder.path(u"\\database\\news.txt");
}

// The text exactly as typed: the plain-text view would turn no-break spaces into spaces.
QString NewsTab::boxText() const
{
    QString text = Memo4->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void NewsTab::Button47Click()
{
    const QString path = filePath();
    if (!QFileInfo(path).isFile())
        return;
    if (!settleBeforeReload(m_context, *m_changes))
        return;
    const QString text = loadMemoText(path, NewsFileBound);
    refuseBeyondCapacity(text);
    Memo4->setPlainText(text);
    m_changes->recordSaved();
}

void NewsTab::Button48Click()
{
    const QString text = boxText();
    refuseBeyondCapacity(text);
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow, {text}))
        return;
    saveMemoText(filePath(), text);
    m_changes->recordSaved();
    showFileSaved(Label49, QStringLiteral("news.txt"));
}
