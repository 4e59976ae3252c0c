#pragma once

#include "ui/DeferredPage.h"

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
// Its controls are made once it is in its tab: made before, they would all be moved there.
class SettingsTab : public DeferredPage {
    Q_OBJECT
public:
    explicit SettingsTab(AppContext& context, QWidget* parent = nullptr);

    QGroupBox* aboutGroup = nullptr;
    QPlainTextEdit* aboutMemo = nullptr;
    QGroupBox* staffGroup = nullptr; // staff sign-in
    QLineEdit* staffNickEdit = nullptr;
    QLineEdit* staffPasswordEdit = nullptr;
    QPushButton* staffSignInButton = nullptr;
    QPushButton* catalogueEditorButton = nullptr;
    QPushButton* unmatchedButton = nullptr; // unmatched resources
    QPushButton* backupsButton = nullptr;   // kept copies of replaced files
    QGroupBox* ftpGroup = nullptr;          // FTP settings
    QLineEdit* ftpServerEdit = nullptr;
    QLineEdit* ftpLoginEdit = nullptr;
    QLineEdit* ftpPasswordEdit = nullptr;
    QLabel* ftpServerLabel = nullptr;
    QLabel* ftpLoginLabel = nullptr;
    QLabel* ftpPasswordLabel = nullptr;
    QCheckBox* passiveModeCheck = nullptr; // passive data connections
    QLabel* connectionsLabel = nullptr;
    QSpinBox* connectionsSpin = nullptr; // connections of a folder operation
    QLabel* encryptionLabel = nullptr;
    QComboBox* encryptionBox = nullptr;   // TLS: required, where the server has it, off
    QPushButton* saveFtpButton = nullptr; // save FTP settings
    QPushButton* setUpServerButton = nullptr;

protected:
    void makeControls() override;

private:
    AppContext& m_context;
};

extern const char* const AboutText;
