#pragma once

#include <QWidget>

class AppContext;
class QCheckBox;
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

    QGroupBox* GroupBox4; // about
    QPlainTextEdit* AboutMemo;
    QGroupBox* GroupBox5; // staff sign-in
    QLineEdit* Edit20;
    QLineEdit* Edit21;
    QPushButton* Button39;
    QPushButton* Button41;      // catalogue editor
    QPushButton* Button56;      // unmatched resources
    QPushButton* BackupsButton; // kept copies of replaced files
    QGroupBox* GroupBox10;      // FTP settings
    QLineEdit* Edit31;
    QLineEdit* Edit32;
    QLineEdit* Edit33;
    QLabel* Label63;
    QLabel* Label64;
    QLabel* Label65;
    QCheckBox* CheckBox2; // passive data connections
    QLabel* Label66;
    QSpinBox* SpinEdit1;   // connections of a folder operation
    QPushButton* Button57; // save FTP settings
    QPushButton* Button58; // set up the server

private:
    AppContext& m_context;
};

extern const char* const AboutText;
