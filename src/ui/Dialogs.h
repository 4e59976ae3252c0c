#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

enum class BoxIcon { None, Information, Error, Question };

// The answers to "save the changes?" before work would be lost.
enum class SaveAnswer { Save, Discard, Cancel };

// Every message box, input box and file dialog of the program goes through this seam,
// so tests can see each box and answer it.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A box with an OK button.
    virtual void message(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon) = 0;
    // A box with Yes and No; true for Yes.
    virtual bool question(QWidget* owner, const QString& caption, const QString& text) = 0;
    // A question with buttons of its own; the index of the one pressed, `defaultIndex` when the
    // box is closed otherwise.
    virtual int choose(QWidget* owner, const QString& caption, const QString& text, const QStringList& buttons,
        int defaultIndex)
    {
        (void)owner, (void)caption, (void)text, (void)buttons;
        return defaultIndex;
    }
    // A box with "Сохранить", "Не сохранять" and "Отмена"; Escape cancels.
    virtual SaveAnswer askToSave(QWidget* owner, const QString& caption, const QString& text) = 0;
    // An input box; nothing when cancelled. `masked` shows "*" for every character.
    virtual std::optional<QString> inputText(QWidget* owner, const QString& caption, const QString& prompt,
        const QString& initial, bool masked) = 0;
    // A file dialog identified by its name ("OpenDialog1"); empty when cancelled.
    virtual QString openFileName(QWidget* owner, const QString& dialogName) = 0;
    virtual QString saveFileName(QWidget* owner, const QString& dialogName) = 0;
};

// The desktop's own boxes and dialogs.
class QtDialogs : public Dialogs {
public:
    void message(QWidget* owner, const QString& caption, const QString& text, BoxIcon icon) override;
    bool question(QWidget* owner, const QString& caption, const QString& text) override;
    int choose(QWidget* owner, const QString& caption, const QString& text, const QStringList& buttons,
        int defaultIndex) override;
    SaveAnswer askToSave(QWidget* owner, const QString& caption, const QString& text) override;
    std::optional<QString> inputText(QWidget* owner, const QString& caption, const QString& prompt, const QString& initial,
        bool masked) override;
    QString openFileName(QWidget* owner, const QString& dialogName) override;
    QString saveFileName(QWidget* owner, const QString& dialogName) override;

private:
    QString folderOf(const QString& dialogName) const;
    void remember(const QString& dialogName, const QString& file);

    QHash<QString, QString> m_lastFolders; // a dialog opens where it was last used
};
