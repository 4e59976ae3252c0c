#pragma once

#include <QWidget>

#include <QtGlobal>

class AppContext;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class UnsavedChanges;

// The most characters the news box takes. Far beyond any clan notice; a text beyond it would
// make the box sluggish, so it is refused whole, when opened and when saved alike, rather than
// stored where no one could open it.
constexpr qsizetype NewsCapacity = 1'000'000;
// The largest file such a text makes: every character a line break, stored as CR LF.
constexpr qint64 NewsFileBound = 2 * NewsCapacity;

// The news tab "Новости".
class NewsTab : public QWidget {
    Q_OBJECT
public:
    explicit NewsTab(AppContext& context, QWidget* parent = nullptr);

    void Button47Click(); // open
    void Button48Click(); // save

    UnsavedChanges* unsavedChanges() const { return m_changes; }

    QPlainTextEdit* Memo4;
    QPushButton* Button47; // open
    QPushButton* Button48; // save
    QPushButton* Button45; // download
    QPushButton* Button46; // upload
    QLabel* Label49;       // FTP status

private:
    QString filePath() const;
    QString boxText() const;

    AppContext& m_context;
    UnsavedChanges* m_changes;
};
