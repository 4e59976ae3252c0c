// The FTP settings file and the remembered sign-in "\log", read as the program reads them.
#include "FuzzSupport.h"

#include "core/CredentialStore.h"
#include "core/ProgramFolder.h"
#include "ftp/FtpSettings.h"
#include "members/RememberedSignIn.h"

// Writes the same bytes as both the settings file and the remembered sign-in, and reads each back
// through its own class.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MemoryCredentialStore store;
    const ProgramFolder folder(fuzz::folder());
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(QStringLiteral("FTP.txt"), bytes);
    fuzz::writeFile(QStringLiteral("log"), bytes);
    const std::optional<FtpSettings> settings = FtpSettingsFile(folder, store).load();
    FUZZ_CHECK(settings.has_value());
    const RememberedSignIn::Fields remembered = RememberedSignIn(folder, store).read();
    // Both files hold equal bytes, so the nick from one must equal the host from the other.
    FUZZ_CHECK(remembered.nick == settings->host);
    return 0;
}
