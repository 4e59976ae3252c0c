#pragma once

#include "ftp/FtpReply.h"

#include <optional>

// The port of an "EPSV" reply ("229 ... (|||6446|)"), or nothing when there is none.
std::optional<quint16> extendedPassivePort(const FtpReply& reply);

// The port of a "PASV" reply ("227 ... (h1,h2,h3,h4,p1,p2)"). The address in it is not
// used: data always goes to the host of the control connection, so a server cannot send
// the client to another machine.
std::optional<quint16> passivePort(const FtpReply& reply);
