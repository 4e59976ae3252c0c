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
    newsMemo = makeMemo(this, QStringLiteral("Memo4"));
    setBold(newsMemo);
    newsMemo->setFrameShape(QFrame::NoFrame);
    newsMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    newsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    newsMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    openButton = makeButton(this, QStringLiteral("Button47"), QStringLiteral("Открыть"), true);
    setHint(openButton, QStringLiteral("Открыть загруженные новости"));
    saveButton = makeButton(this, QStringLiteral("Button48"), QStringLiteral("Сохранить"));
    setHint(saveButton, QStringLiteral("Сохраняет текст в документ"));
    downloadButton = makeButton(this, QStringLiteral("Button45"), QStringLiteral("Загрузить с сервера"));
    setHint(downloadButton, QStringLiteral("Загрузить последние новости в клане"));
    uploadButton = makeButton(this, QStringLiteral("Button46"), QStringLiteral("Выгрузить на сервер"));
    setHint(uploadButton, QStringLiteral("Выгрузить изменённый документ на сервер"));
    statusLabel = makeFtpStatusLabel(this, QStringLiteral("Label49"), StatusTexts::Plain);

    auto* layout = new QGridLayout(this);
    layout->addWidget(newsMemo, 0, 0, 6, 1);
    int row = 0;
    for (QWidget* widget :
        {static_cast<QWidget*>(openButton), static_cast<QWidget*>(saveButton), static_cast<QWidget*>(downloadButton),
            static_cast<QWidget*>(uploadButton), static_cast<QWidget*>(statusLabel)})
        layout->addWidget(widget, row++, 1);
    layout->setRowStretch(row, 1);
    layout->setColumnStretch(0, 1);

    m_context.onClick(openButton, [this] { Button47Click(); });
    m_context.onFileChangeClick(saveButton, [this] { Button48Click(); });
    connect(newsMemo, &QPlainTextEdit::textChanged, m_text, &DocumentRevision::moveOn);
    m_changes->save = [this] { Button48Click(); };
    m_context.shownFiles.add(m_changes,
        {[this](const QString& path) { return m_shown && path == QFileInfo(filePath()).absoluteFilePath(); }, m_changes,
            [this] { Button47Click(); }});
    followLevels(m_context.state, this, {{uploadButton, StaffOnly}, {saveButton, StaffOrKept}, {newsMemo, StaffOnly}});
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
    QString text = newsMemo->document()->toRawText();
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
    newsMemo->setPlainText(text);
    m_changes->recordSaved();
    m_shown = true;
}

void NewsTab::Button48Click()
{
    const QString text = boxText();
    refuseBeyondCapacity(text);
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow, {text}))
        return;
    saveMemoText(filePath(), text);
    m_changes->recordSaved();
    m_shown = true;
    showFileSaved(statusLabel, QStringLiteral("news.txt"));
}
