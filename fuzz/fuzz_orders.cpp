// An order file from any member, read through the bounded reader; its four lines written and read back.
#include "FuzzSupport.h"

#include "core/LineFile.h"
#include "orders/OrderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OrderFile order;
    try {
        order = OrderFile::read(fuzz::writeFile(QStringLiteral("order.txt"), fuzz::bytesOf(data, size)));
    } catch (const Failure&) {
        FUZZ_CHECK(qint64(size) > FileBounds::Order);
        return 0;
    }
    LineFileReader again = LineFileReader::fromBytes(formatLineFile({order.nick, order.item, order.quantity, order.note}));
    const QString nick = again.readLine();
    if (!order.nick.contains(QChar(0xFFFD)))
        FUZZ_CHECK(nick == order.nick);
    return 0;
}
