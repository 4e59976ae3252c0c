// The staff settings file: parsed, stored, parsed to the same users; a hash of another form
// is refused without hashing.
#include "FuzzSupport.h"

#include "staff/StaffAccounts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const StaffAccounts accounts = StaffAccounts::parse(bytes);
    const StaffAccounts again = StaffAccounts::parse(accounts.format());
    for (StaffRole role : {StaffRole::Moderator, StaffRole::Administrator})
        FUZZ_CHECK(again.user(role) == accounts.user(role) || accounts.user(role).contains(u'\n')
                   || accounts.user(role).contains(u'\r'));
    try {
        StaffAccounts::load(fuzz::writeFile(QStringLiteral("staff.ini"), bytes));
    } catch (const Failure&) {
        return 0; // refused as broken, at once
    }
    // Only a standard hash is ever checked; anything else fails without the rounds.
    const QString text = QString::fromUtf8(bytes);
    if (!isStandardStaffHash(text))
        FUZZ_CHECK(!staffPasswordMatches(QStringLiteral("x"), text));
    return 0;
}
