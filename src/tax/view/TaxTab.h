#pragma once

#include "tax/MeritCounting.h"
#include "tax/TaxCollection.h"
#include "ui/Deferred.h"

#include <QString>
#include "ui/DeferredPage.h"

#include <optional>
#include <vector>

class AppContext;
class AvailabilityButton;
class ComboPickMemory;
class CountingUndo;
class ListBox;
class OpenCollection;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class StringGrid;
class ResourcePicker;
class UnmatchedResources;
class UnsavedChanges;
class UnsavedRevision;
class CountingPreviewWindow;

// The tab "Сбор налога и подсчёт КП": one tax collection in memory and its counting. Its
// controls are made right after the first frame, with the lists they show, or when first asked
// for.
class TaxTab : public DeferredPage {
    Q_OBJECT
public:
    explicit TaxTab(AppContext& context, QWidget* parent = nullptr);

    // The counting credits the merit-point grid, reads the picker's lists and fills the unmatched window;
    // its preview shows in its own window. Its undo leaves the merit table saved when it was before.
    void attach(ResourcePicker* picker, UnmatchedResources* unmatched, StringGrid* meritGrid,
        UnsavedRevision* meritUnsaved, Deferred<CountingPreviewWindow>& preview);
    // The members tab's nicks, one for every local profile: what the member list is filled from.
    void setProfileNicks(const QStringList& nicks);
    // The collection's name as typed or picked.
    QString collectionName() const;

    UnsavedChanges* unsavedChanges() const { return m_changes; }
    // A member-list item's mark: "Применить" stored something for this member.
    static constexpr int AppliedRole = Qt::UserRole + 1;

    QComboBox* collectionBox = nullptr; // collection name
    ListBox* memberList = nullptr;      // members of the collection
    StringGrid* handInGrid = nullptr;   // handed-in resources of one member
    QLineEdit* commentEdit = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* addResourceButton = nullptr; // "+"
    QPushButton* removeRowButton = nullptr;   // "-"
    QPushButton* applyButton = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* fillMembersButton = nullptr; // fill the member list
    QPushButton* countButton = nullptr;
    QPushButton* removeMemberButton = nullptr;
    QComboBox* addBackMemberBox = nullptr;
    QPushButton* addBackMemberButton = nullptr; // add that member
    QLabel* appliedCountLabel = nullptr;        // how many members are applied
    QPushButton* uploadAllButton = nullptr;
    QPushButton* downloadAllButton = nullptr;
    QPushButton* uploadSelectedButton = nullptr;   // upload the chosen file
    QPushButton* previewButton = nullptr;          // preview the counting
    AvailabilityButton* undoCountButton = nullptr; // undo the counting
    QPushButton* clanSummaryButton = nullptr;      // the clan's collections of a period, for staff
    QLabel* statusLabel = nullptr;                 // FTP status

    void ComboBox1Select(); // load the picked collection, locked
    void ListBox2Click();   // show the selected member's entries
    void Button16Click();   // clear
    void Button17Click();   // save
    void Button18Click();   // refresh
    void Button19Click();   // "+": the picker
    void Button20Click();   // "-": the selected grid row
    void Button21Click();   // apply the grid to the selected member
    void Button22Click();   // hand-in import
    void Button23Click();   // fill the member list
    void Button24Click();   // count merit points
    void Button25Click();   // remove the selected member
    void Button59Click();   // add the member chosen in ComboBox5
    void Button60Click();   // preview the counting
    void Button61Click();   // undo the last counting

    // The merit-point table was saved: a counting before it can no longer be undone.
    void meritTableSaved();

    bool collectionLocked() const;
    quint8 countedMarker() const;
    const OpenCollection* openCollection() const { return m_open; }
    const CountingUndo* countingUndo() const { return m_undo; }

protected:
    void makeControls() override;

private:
    void reloadShownCollection();
    void makeWidgets();
    void connectHandlers();
    // The member and collection lists, at every refresh.
    void followLists();
    // Shows a member's entries in the tax grid; returns the grid's rows 1 to last.
    std::vector<TaxEntry> selectMember(int position);
    std::vector<TaxEntry> showSelectedMember();
    void showLockedError();
    void showError(const QString& text);
    // The members and the comment of the collection as it now is; it is what its file holds.
    void showLoadedCollection();
    // Unsaved work settled before the picked collection replaces it; false leaves the box as it was.
    bool settleBeforePick(const QString& picked);
    // The counting of the collection on show, worked out on the data without changing any.
    CountingPlan planForCollection(const std::vector<CountingMember>& members) const;
    QStringList memberNicks() const;
    // Every member as the member selection would show it, for the counting.
    std::vector<CountingMember> countingMembers() const;
    // A collection beyond the model's limit is refused before a save or a counting.
    bool refusedAsTooLarge(const QString& notDone);
    // How far the list is over the model's limit, and what to do about it.
    QString tooManyMembersText() const;
    void showAppliedMarks();

    AppContext& m_context;
    OpenCollection* m_open;
    // The collection file on show as last read or saved, read again when a restore replaces it.
    struct ShownCollection {
        QString path;
        QString name;
    };
    std::optional<ShownCollection> m_shownFile;
    ResourcePicker* m_picker = nullptr;
    UnmatchedResources* m_unmatched = nullptr;
    StringGrid* m_meritGrid = nullptr;
    QStringList m_profileNicks;
    QString m_typedBeforeRefresh;
    UnsavedChanges* m_changes;
    ComboPickMemory* m_namePicks = nullptr;
    Deferred<CountingPreviewWindow>* m_preview = nullptr;
    CountingUndo* m_undo = nullptr;
    // The status the last counting wrote, and the one it wrote over, shown again when the
    // counting is taken back.
    QString m_countingStatus;
    QString m_statusBeforeCounting;
};
