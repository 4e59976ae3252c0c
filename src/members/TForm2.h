#pragma once

#include <QWidget>

class AppContext;

// The create-account window "Создать аккаунт".
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(AppContext& context, QWidget* parent = nullptr);

private:
    AppContext& m_context;
};
