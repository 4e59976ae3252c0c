#pragma once

#include <QWidget>

class AppContext;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QPushButton;
class QLabel;

// The settings tab "Настройки": about box, staff sign-in, catalogue and unmatched windows, FTP settings.
class SettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTab(AppContext& context, QWidget* parent = nullptr);

    QGroupBox* aboutGroup;
    QPlainTextEdit* aboutMemo;
    QGroupBox* staffGroup; // staff sign-in
    QLineEdit* staffNickEdit;
    QLineEdit* staffPasswordEdit;
    QPushButton* staffSignInButton;
    QPushButton* catalogueEditorButton;
    QPushButton* unmatchedButton; // unmatched resources
    QPushButton* backupsButton;   // kept copies of replaced files
    QGroupBox* ftpGroup;          // FTP settings
    QLineEdit* ftpServerEdit;
    QLineEdit* ftpLoginEdit;
    QLineEdit* ftpPasswordEdit;
    QLabel* ftpServerLabel;
    QLabel* ftpLoginLabel;
    QLabel* ftpPasswordLabel;
    QCheckBox* passiveModeCheck; // passive data connections
    QLabel* connectionsLabel;
    QSpinBox* connectionsSpin; // connections of a folder operation
    QLabel* encryptionLabel;
    QComboBox* encryptionBox;   // TLS: required, where the server has it, off
    QPushButton* saveFtpButton; // save FTP settings
    QPushButton* setUpServerButton;

private:
    AppContext& m_context;
};

extern const char* const AboutText;
