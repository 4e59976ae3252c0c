#pragma once

#include <QWidget>

class AppContext;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The create-account window "Создать аккаунт". It only hides when closed, so its fields keep
// their text between openings.
class CreateAccountWindow : public QWidget {
    Q_OBJECT
public:
    explicit CreateAccountWindow(AppContext& context, QWidget* parent = nullptr);

    void Button1Click(); // create

    QLineEdit* nickEdit;
    QLineEdit* passwordEdit; // password, digits
    QLineEdit* professionEdit;
    QPlainTextEdit* aboutMemo;
    QPushButton* createButton;

signals:
    void accountCreated(const QString& nick);

private:
    AppContext& m_context;
};
