#pragma once

#include <QString>

// The one rule for plain names that become files in the program's folders (profiles,
// collections, orders), whether a user typed them or a server or a file sent them. The users
// are on Windows, so it forbids what Windows forbids, and what code page 1251 cannot hold,
// since every copy stores and exchanges names in it.
enum class FileNameFault {
    None,
    Empty,
    DotName,            // "." or ".."
    ForbiddenCharacter, // \ / : * ? " < > |
    ControlCharacter,   // C0, DEL and C1
    ReservedName,       // CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9, LPT0-9, COM¹-³, LPT¹-³; any extension
    TrailingDotOrSpace,
    OutsideCp1251,
};

FileNameFault fileNameFault(QStringView name);

bool isPlainFileName(QStringView name);

// What the rule asks, in the words shown to users: "не может заканчиваться точкой или пробелом".
QString fileNameRuleText(FileNameFault fault);
