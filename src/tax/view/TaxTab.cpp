#include "tax/view/TaxTab.h"

#include "catalogue/view/ResourcePicker.h"
#include "core/Failure.h"
#include "core/FileNames.h"
#include "core/LineFile.h"
#include "core/SafeWrite.h"
#include "core/TextConversions.h"
#include "tax/CountingPreview.h"
#include "tax/MeritCounting.h"
#include "tax/OpenCollection.h"
#include "tax/view/CountingPreviewWindow.h"
#include "tax/view/CountingUndo.h"
#include "tax/view/UnmatchedResources.h"
#include "ui/AppContext.h"
#include "ui/AvailabilityButton.h"
#include "ui/ComboPickMemory.h"
#include "ui/Dialogs.h"
#include "ui/ListBox.h"
#include "ui/ListItems.h"
#include "ui/StatusLabel.h"
#include "ui/StorableText.h"
#include "ui/StringGrid.h"
#include "ui/UnsavedChanges.h"
#include "ui/UnsavedWork.h"
#include "ui/WindowPlacement.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <set>
#include <optional>
#include <utility>

namespace {

const QString ErrorCaption = QStringLiteral("Ошибка");

const QStringList TaxGridHeadings = {QStringLiteral("Название ресурса"), QStringLiteral("Количество")};

} // namespace

TaxTab::TaxTab(AppContext& context, QWidget* parent)
    : DeferredPage(parent), m_context(context), m_open(new OpenCollection(this)),
      m_changes(
          new UnsavedChanges(QStringLiteral("Сбор налога на вкладке \"Сбор налога и подсчёт КП\" не сохранён."), this))
{
    setObjectName(QStringLiteral("TabSheet3"));
}

void TaxTab::makeControls()
{
    makeWidgets();
    connectHandlers();
    followLists();
    m_changes->follow(m_open);
    m_changes->save = [this] { Button17Click(); };
    m_changes->savable = [this] { return !m_open->locked(); };
    m_context.shownFiles.add(m_changes,
        {[this](const QString& path) { return m_shownFile && path == QFileInfo(m_shownFile->path).absoluteFilePath(); },
            m_changes, [this] { reloadShownCollection(); }});
    showAppliedMarks();
}

void TaxTab::connectHandlers()
{
    connect(collectionBox, &QComboBox::activated, this, [this] { m_context.run([this] { ComboBox1Select(); }); });
    connect(memberList, &ListBox::picked, this, [this] { m_context.run([this] { ListBox2Click(); }); });
    // The list is the collection's member list on screen: whatever changes it changes the collection.
    QAbstractItemModel* members = memberList->model();
    const auto takeMembers = [this] { m_open->setMembers(itemsOf(memberList)); };
    connect(members, &QAbstractItemModel::rowsInserted, m_open, takeMembers);
    connect(members, &QAbstractItemModel::rowsRemoved, m_open, takeMembers);
    connect(members, &QAbstractItemModel::modelReset, m_open, takeMembers);
    connect(members, &QAbstractItemModel::dataChanged, m_open,
        [takeMembers](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                takeMembers();
        });
    m_context.onClick(clearButton, [this] { Button16Click(); });
    m_context.onFileChangeClick(saveButton, [this] { Button17Click(); });
    m_context.onClick(refreshButton, [this] { Button18Click(); });
    m_context.onClick(addResourceButton, [this] { Button19Click(); });
    m_context.onClick(removeRowButton, [this] { Button20Click(); });
    m_context.onClick(applyButton, [this] { Button21Click(); });
    m_context.onClick(importButton, [this] { Button22Click(); });
    m_context.onClick(fillMembersButton, [this] { Button23Click(); });
    m_context.onClick(countButton, [this] { Button24Click(); });
    m_context.onClick(removeMemberButton, [this] { Button25Click(); });
    m_context.onClick(addBackMemberButton, [this] { Button59Click(); });
    connect(commentEdit, &QLineEdit::textChanged, m_open, &OpenCollection::setComment);
    m_context.onClick(previewButton, [this] { Button60Click(); });
    m_context.onClick(undoCountButton, [this] { Button61Click(); });
}

void TaxTab::attach(ResourcePicker* picker, UnmatchedResources* unmatched, StringGrid* meritGrid,
    UnsavedRevision* meritUnsaved, Deferred<CountingPreviewWindow>& preview)
{
    m_picker = picker;
    m_unmatched = unmatched;
    m_meritGrid = meritGrid;
    m_preview = &preview;
    m_undo = new CountingUndo({*meritGrid, *meritUnsaved, *unmatched->unmatchedGrid, *m_open, *m_changes},
        *undoCountButton, this);
}

bool TaxTab::collectionLocked() const
{
    return m_open->locked();
}

quint8 TaxTab::countedMarker() const
{
    return m_open->countedMarker();
}

void TaxTab::showError(const QString& text)
{
    m_context.dialogs.message(m_context.mainWindow, ErrorCaption, text, BoxIcon::Error);
}

void TaxTab::showLockedError()
{
    showError(QStringLiteral("Извините, но даную функцию нельзя выполнить, так как этот файл не редактируемый"));
}

QStringList TaxTab::memberNicks() const
{
    return m_open->members();
}

void TaxTab::followLists()
{
    const ProgramState& state = m_context.state;
    connect(&state.memberNicks, &QAbstractItemModel::modelReset, this,
        [this] { setProfileNicks(m_context.state.memberNicks.stringList()); });
    connect(&state.collectionNames, &QAbstractItemModel::modelReset, this, [this] {
        collectionBox->clear();
        collectionBox->addItems(m_context.state.collectionNames.stringList());
    });
    // A name typed for a new collection stays until the user clears the tab or picks another.
    connect(&state, &ProgramState::listsRefreshing, this, [this] { m_typedBeforeRefresh = collectionBox->currentText(); });
    connect(&state, &ProgramState::listsRefreshed, this, [this] {
        collectionBox->setCurrentIndex(-1);
        collectionBox->setEditText(m_typedBeforeRefresh);
    });
}

void TaxTab::setProfileNicks(const QStringList& nicks)
{
    m_profileNicks = nicks;
    setItems(addBackMemberBox, nicks);
}

QString TaxTab::collectionName() const
{
    return collectionBox->currentText();
}

void TaxTab::showAppliedMarks()
{
    // Looked up in the icon theme only once a mark is shown: the lookup is the better part of
    // building the tab.
    const auto appliedIcon = [this] {
        static const QIcon icon = style()->standardIcon(QStyle::SP_DialogApplyButton);
        return icon;
    };
    int applied = 0;
    for (int position = 0; position < memberList->count(); ++position) {
        QListWidgetItem* item = memberList->item(position);
        const bool inUse = m_open->handedIn().slot(position).inUse();
        applied += inUse ? 1 : 0;
        if (item->data(AppliedRole).toBool() == inUse && item->data(AppliedRole).isValid())
            continue;
        item->setData(AppliedRole, inUse);
        item->setIcon(inUse ? appliedIcon() : QIcon());
    }
    appliedCountLabel->setText(QStringLiteral("применено %1 из %2").arg(applied).arg(memberList->count()));
}

QString TaxTab::tooManyMembersText() const
{
    const int members = memberList->count();
    return QStringLiteral("В один сбор помещается не больше %1 соклановцев, а в списке сбора %2. Уберите из списка "
                          "ещё %3 (кнопка \"Удалить соклановца из списка\").")
        .arg(TaxLimits::Members)
        .arg(members)
        .arg(members - TaxLimits::Members);
}

bool TaxTab::refusedAsTooLarge(const QString& notDone)
{
    if (memberList->count() <= TaxLimits::Members)
        return false;
    showError(tooManyMembersText() + u' ' + notDone);
    return true;
}

void TaxTab::ComboBox1Select()
{
    const QString name = collectionBox->currentText();
    const std::optional<QString> path = m_context.folder.fileIn(u"\\nalogi", name);
    // A name without a file replaces nothing on screen, so only a file needs the question.
    const bool replacesCollection = path && QFileInfo::exists(*path);
    if (replacesCollection && !settleBeforePick(name))
        return;
    m_namePicks->pickHandled();
    if (!replacesCollection) {
        m_open->renamed();
        m_changes->recheck(); // unlocked: its edits can be saved now
        return;
    }
    m_shownFile.reset();
    try {
        m_open->load(*path, name);
        m_shownFile = ShownCollection{*path, name};
    } catch (...) {
        // What was read before the failure is on show, and no work of the user's is in it.
        showLoadedCollection();
        throw;
    }
    showLoadedCollection();
}

void TaxTab::reloadShownCollection()
{
    const ShownCollection shown = *m_shownFile;
    m_shownFile.reset();
    try {
        m_open->load(shown.path, shown.name);
        m_shownFile = shown;
    } catch (...) {
        showLoadedCollection();
        throw;
    }
    showLoadedCollection();
}

void TaxTab::showLoadedCollection()
{
    {
        const QStringList members = m_open->members(); // taken before the emptied list clears them
        const QSignalBlocker blocker(memberList);
        memberList->clear();
        memberList->addItems(members);
    }
    if (commentEdit->text() != m_open->comment())
        commentEdit->setText(m_open->comment());
    m_changes->recordSaved();
    showAppliedMarks();
}

bool TaxTab::settleBeforePick(const QString& picked)
{
    if (!m_changes->changed())
        return true;
    // Asked, and saved, under the name the unsaved collection was typed with.
    m_namePicks->restoreBeforePick();
    if (!settleBeforeReload(m_context, *m_changes))
        return false;
    // A save has refreshed the list: the picked item is found again by its text.
    collectionBox->setCurrentIndex(collectionBox->findText(picked));
    collectionBox->setEditText(picked);
    return true;
}

void TaxTab::ListBox2Click()
{
    showSelectedMember();
}

std::vector<TaxEntry> TaxTab::showSelectedMember()
{
    // The headings are written only when they changed: each write re-lays out the grid's header.
    if (handInGrid->rowCells(0) != TaxGridHeadings)
        handInGrid->setHeadings(TaxGridHeadings);
    const int position = memberList->currentRow();
    if (position < 0) {
        handInGrid->resetRows();
        throw listIndexError(position);
    }
    std::vector<TaxEntry> shown = m_open->handedIn().entriesOf(memberList->item(position)->text());
    std::vector<QStringList> rows;
    rows.reserve(shown.size());
    for (const TaxEntry& entry : shown)
        rows.push_back({entry.name, entry.quantity});
    // The heading, the member's rows and one empty row, in one step.
    handInGrid->setEntries(rows);
    shown.push_back({});
    return shown;
}

std::vector<TaxEntry> TaxTab::selectMember(int position)
{
    {
        const QSignalBlocker blocker(memberList);
        memberList->setCurrentRow(position < memberList->count() ? position : -1);
    }
    return showSelectedMember();
}

void TaxTab::Button16Click()
{
    if (!settleBeforeReload(m_context, *m_changes))
        return;
    handInGrid->clearCells();
    m_context.refreshLists();
    collectionBox->setEditText(QString());
    handInGrid->resetRows();
    // The marker belongs to the collection on screen; a cleared one has not been counted.
    m_open->cleared();
    showLoadedCollection();
}

void TaxTab::Button17Click()
{
    if (m_open->locked()) {
        showLockedError();
        m_context.refreshLists();
        return;
    }
    const QString name = collectionBox->currentText();
    // An empty box would store a file named ".txt", replaced by the next collection saved so.
    if (name.trimmed().isEmpty()) {
        showError(QStringLiteral("Введите название сбора в поле \"Название файла\", например дату сбора. Сбор не "
                                 "сохранён."));
        return;
    }
    if (refusedAsTooLarge(QStringLiteral("Сбор не сохранён.")))
        return;
    // A name shown as the list holds it, after a save or a pick, is already the file's.
    const QString extension = QStringLiteral(".txt");
    const QString fileName = name.size() > extension.size() && name.endsWith(extension) ? name : name + extension;
    if (const FileNameFault fault = fileNameFault(fileName); fault != FileNameFault::None) {
        showError(QStringLiteral("Название сбора становится именем файла и поэтому %1. Сбор не сохранён.")
                      .arg(fileNameRuleText(fault)));
        return;
    }
    const QString path = m_context.folder.fileIn(u"\\nalogi", fileName).value(); // a plain name, checked above

    // On "No" the lists are not refreshed either: the typed name stays for the next try.
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow, {m_open->comment()}))
        return;
    replaceFile(path, m_open->fileBytes());
    m_changes->recordSaved();
    m_shownFile = ShownCollection{path, fileName};
    showFileSaved(statusLabel, fileName);
    m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Сохранение успешно"),
        QStringLiteral("Файл ") + name + QStringLiteral(" был успешно сохранён"), BoxIcon::Information);
    m_context.refreshLists();
    // The saved collection is named as the list shows it, so an upload or a pick finds it.
    collectionBox->setEditText(fileName);
}

void TaxTab::Button18Click()
{
    m_context.refreshLists();
}

void TaxTab::Button19Click()
{
    if (m_picker)
        m_picker->showAndLoad();
}

void TaxTab::Button20Click()
{
    handInGrid->deleteRow(handInGrid->selectedRow());
}

void TaxTab::Button21Click()
{
    if (m_open->locked()) {
        showLockedError();
        return;
    }
    const int position = memberList->currentRow();
    if (position < 0)
        throw listIndexError(position);
    for (int row = TaxLimits::EntriesPerMember + 1; row < handInGrid->rowCount(); ++row) {
        if (!handInGrid->cell(1, row).isEmpty()) {
            showError(QStringLiteral("Один соклановец может сдать не больше %1 строк ресурсов, а в таблице строк с "
                                     "количеством больше. Уберите лишние строки и нажмите \"Применить\" ещё раз; "
                                     "ничего не зафиксировано.")
                          .arg(TaxLimits::EntriesPerMember));
            return;
        }
    }

    const QString member = memberList->item(position)->text();
    QStringList stored{member};
    for (int row = 1; row < handInGrid->rowCount(); ++row) {
        if (!handInGrid->cell(1, row).isEmpty())
            stored.append(handInGrid->cell(0, row));
    }
    if (!agreeToStoreUnstorable(m_context.dialogs, m_context.mainWindow, stored))
        return;
    TaxMemberBlock& slot = m_open->slotToEdit(position);
    slot.emptyEntries();
    for (int row = 1; row < handInGrid->rowCount(); ++row) {
        const QString quantityText = handInGrid->cell(1, row);
        if (quantityText.isEmpty())
            continue;
        // Converted first, so a row that fails leaves nothing of itself in the slot.
        const QString resource = handInGrid->cell(0, row);
        const qint32 quantity = handInGrid->convertCell(1, row, [&](const QString& text) {
            return fieldNumber(textToInt32, text, QStringLiteral("Количество «%1» — только целое число.").arg(resource));
        });
        slot.setNick(member);
        slot.setEntry(row - 1, resource, quantity);
    }
    showAppliedMarks();
    memberList->scrollToItem(memberList->item(position));
    // Said now, not first at the save, while the collector can still trim the list.
    if (position >= TaxLimits::Members) {
        showError(QStringLiteral("Список зданых ресов для %1 зафиксирован, но сбор в таком виде сохранить нельзя. %2")
                      .arg(member, tooManyMembersText()));
        return;
    }
    m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Операция успешна"),
        QStringLiteral("Список зданых ресов для ") + member + QStringLiteral(" был зафиксирован"), BoxIcon::Information);
}

void TaxTab::Button22Click()
{
    const QString namesPath = m_context.dialogs.openFileName(m_context.mainWindow, QStringLiteral("OpenDialog1"));
    if (namesPath.isEmpty())
        return;
    LineFileReader names(namesPath);
    LineFileReader quantities(QFileInfo(namesPath).absolutePath() + QStringLiteral("/resi2.txt"));
    while (!names.atEnd()) {
        QString name = names.readLine();
        if (name.startsWith(u' '))
            name.remove(0, 1);
        handInGrid->appendEntry({name, quantities.readLine()});
    }
}

void TaxTab::Button23Click()
{
    if (m_profileNicks.size() > TaxLimits::ListedMembers) {
        showError(QStringLiteral("В список сбора помещается не больше %1 соклановцев, а профилей на этом компьютере %2. "
                                 "Список соклановцев не изменён.")
                      .arg(TaxLimits::ListedMembers)
                      .arg(m_profileNicks.size()));
        return;
    }
    {
        const QSignalBlocker blocker(memberList);
        memberList->clear();
        memberList->addItems(m_profileNicks);
    }
    showAppliedMarks();
    if (memberList->count() > TaxLimits::Members)
        m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Список соклановцев"),
            QStringLiteral("Список заполнен, но сбор с ним не сохранить и КП не подсчитать. ") + tooManyMembersText(),
            BoxIcon::Information);
}

void TaxTab::Button59Click()
{
    const QString nick = addBackMemberBox->currentText();
    if (nick.isEmpty())
        return;
    if (memberNicks().contains(nick)) {
        showError(QStringLiteral("Соклановец %1 уже есть в списке сбора.").arg(nick));
        return;
    }
    const int position = memberList->count();
    if (position >= TaxLimits::ListedMembers) {
        showError(QStringLiteral("В список сбора помещается не больше %1 соклановцев.").arg(TaxLimits::ListedMembers));
        return;
    }
    m_open->addMember(nick);
    {
        const QSignalBlocker blocker(memberList);
        memberList->addItem(nick);
    }
    showAppliedMarks();
}

void TaxTab::Button24Click()
{
    Q_ASSERT(m_picker && m_unmatched && m_meritGrid);
    // Counting adds again; a slip of the hand would credit the ledger twice with no undo.
    if (m_open->countedMarker() == 1
        && !m_context.dialogs.question(m_context.mainWindow, QStringLiteral("Подсчёт КП"),
            QStringLiteral("КП за этот сбор уже были подсчитаны и добавлены в таблицу КП. "
                           "Подсчитать и добавить их ещё раз?")))
        return;

    const int members = memberList->count();
    if (members == 0) {
        selectMember(0); // the list's own index error, as selecting a member gives it
        return;
    }
    if (refusedAsTooLarge(QStringLiteral("КП не подсчитаны.")))
        return;
    // Worked out whole, then applied in one step, so a failure leaves the ledger, the
    // unmatched table and the marker as they were.
    const CountingPlan plan = planForCollection(countingMembers());
    CountingUndo::Before before = m_undo->capture();
    applyToMeritGrid(plan, m_meritGrid->gridModel());
    markCountedRows(plan, m_meritGrid->gridModel());
    m_unmatched->emptyTable();
    m_unmatched->appendRows(plan.unmatched);
    selectMember(members - 1);
    showOwnedWindow(m_unmatched);
    m_open->setCountedMarker(1);
    std::set<QString> credited;
    for (const PointsChange& change : plan.changes)
        credited.insert(change.nick);
    const size_t creditedCount = credited.size();
    // "для 1 соклановца", "для 21 соклановца", but "для 11 соклановцев"
    const bool one = creditedCount % 10 == 1 && creditedCount % 100 != 11;
    const QString status = QStringLiteral("Начислено %1 КП для %2 %3")
                               .arg(realToText(plan.totalAdded))
                               .arg(creditedCount)
                               .arg(one ? QStringLiteral("соклановца") : QStringLiteral("соклановцев"));
    // A counting's own status never comes back: its points may be the ones taken back.
    if (statusLabel->text() != m_countingStatus)
        m_statusBeforeCounting = statusLabel->text();
    m_countingStatus = status;
    statusLabel->setText(status);
    m_undo->counted(std::move(before));
}

CountingPlan TaxTab::planForCollection(const std::vector<CountingMember>& members) const
{
    return planCounting(*m_picker->catalogueIndex(), members, m_meritGrid->bodyRows());
}

void TaxTab::Button60Click()
{
    Q_ASSERT(m_picker && m_meritGrid && m_preview);
    try {
        if (memberList->count() == 0)
            throw listIndexError(-1); // as the counting stops, with nothing selected
        const std::vector<CountingMember> members = countingMembers();
        const CountingPlan plan = planForCollection(members);
        m_preview->get()->showPreview(previewOf(plan, members, m_meritGrid->bodyRows()), m_open->countedMarker() == 1);
    } catch (const Failure&) {
        // What it showed before is not what a counting would do now; one never shown has nothing.
        if (CountingPreviewWindow* shown = m_preview->made())
            shown->hide();
        throw;
    }
}

void TaxTab::Button61Click()
{
    Q_ASSERT(m_undo);
    if (m_undo->state() != CountingUndo::State::Ready) {
        m_context.dialogs.message(m_context.mainWindow, QStringLiteral("Отмена подсчёта"), m_undo->reason(),
            BoxIcon::Information);
        return;
    }
    m_undo->undo();
    // Only while the status still tells of the counting: a transfer since has told its own.
    if (statusLabel->text() == m_countingStatus)
        statusLabel->setText(m_statusBeforeCounting);
}

void TaxTab::meritTableSaved()
{
    if (m_undo)
        m_undo->tableSaved();
}

std::vector<CountingMember> TaxTab::countingMembers() const
{
    const QStringList nicks = memberNicks();
    std::vector<std::vector<TaxEntry>> entries = m_open->handedIn().entriesOfEach(nicks);
    std::vector<CountingMember> members;
    members.reserve(entries.size());
    for (qsizetype n = 0; n < nicks.size(); ++n) {
        std::vector<TaxEntry>& rows = entries[static_cast<size_t>(n)];
        rows.push_back({}); // the tax grid's empty last row
        members.push_back({nicks[n], std::move(rows)});
    }
    return members;
}

void TaxTab::Button25Click()
{
    const int position = memberList->currentRow();
    if (position < 0)
        throw listIndexError(position);
    m_open->removeMember(position);
    {
        const QSignalBlocker blocker(memberList);
        delete memberList->takeItem(position);
        memberList->setCurrentRow(-1);
    }
    showAppliedMarks();
    // The next member is current and shown, so the keyboard can go on from there.
    if (memberList->count() > 0)
        memberList->setCurrentRow(std::min(position, memberList->count() - 1));
}
