#include "members/PasswordNumber.h"

#include "core/TextConversions.h"

qint64 passwordNumber(const QString& typed)
{
    return fieldNumber(textToInt64, typed, QStringLiteral("Пароль — только цифры."));
}
