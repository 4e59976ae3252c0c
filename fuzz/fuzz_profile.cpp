// A profile file from any member: every field read, written back, the record unchanged in size.
#include "FuzzSupport.h"

#include "members/MemberProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    MemberProfile profile = MemberProfile::fromBytes(bytes);
    const QString nick = profile.nick();
    FUZZ_CHECK(nick.size() <= MemberProfile::NickCapacity);
    for (int slot = 0; slot < MemberProfile::EquipmentSlots; ++slot)
        profile.setEquipment(slot, profile.equipment(slot));
    for (int text = 0; text < MemberProfile::TextCount; ++text) {
        FUZZ_CHECK(profile.text(text).size() <= MemberProfile::TextCapacity);
        profile.setText(text, profile.text(text));
    }
    for (int word = 0; word < MemberProfile::ReservedWords; ++word)
        (void)profile.reserved(word);
    profile.setPasswordNumber(profile.passwordNumber());
    profile.setNick(nick);
    FUZZ_CHECK(profile.bytes().size() == MemberProfile::Size);
    if (!nick.contains(QChar(0xFFFD))) // a byte the code page leaves undefined comes back as "?"
        FUZZ_CHECK(MemberProfile::fromBytes(profile.bytes()).nick() == nick);
    profile.clearContents();
    return 0;
}
