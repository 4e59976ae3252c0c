#pragma once

#include <QString>

#include <optional>

class CredentialStore;
class ProgramFolder;

// Whether the connections to the server are protected by TLS.
enum class FtpEncryption {
    Required,  // TLS or no connection at all
    IfOffered, // TLS where the server has it, plain otherwise
    Off,
};

// Server, login and password, as the user typed them; none of them is checked. Passive
// data connections when the user asks for them or active ones proved impossible. Folder
// operations move their files over up to `connections` connections at once.
struct FtpSettings {
    static constexpr int MostConnections = 4;

    QString host;
    QString login;
    QString password;
    bool passive = false;
    int connections = MostConnections;
    FtpEncryption encryption = FtpEncryption::IfOffered;

    bool operator==(const FtpSettings&) const = default;
};

// "\FTP.txt" holds the server and the login; the password lives in the credential store and
// its line in the file is written empty. An older file's non-empty third line still counts.
// Lines after the third, which older copies of the program skip, each hold one setting that
// differs from its default: "passive" first (where the copies that know it look for it), then
// "connections N", then "encryption required" or "encryption off"; with every default the file is the three lines older
// copies write.
class FtpSettingsFile {
public:
    FtpSettingsFile(const ProgramFolder& folder, CredentialStore& credentials);

    // Nothing when the file does not exist; a file that cannot be read is a Failure.
    std::optional<FtpSettings> load() const;

    // Writes the file whole (a Failure leaves the old one) and stores the password.
    // False when the credential store refused the password; the file is written all the same.
    bool save(const FtpSettings& settings) const;

    QString filePath() const;
    QString passwordKey() const;

private:
    const ProgramFolder& m_folder;
    CredentialStore& m_credentials;
};
