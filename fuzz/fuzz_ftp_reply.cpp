// The control connection's bytes, cut into arbitrary chunks: the replies do not depend on the cuts.
#include "FuzzSupport.h"

#include "ftp/FtpReply.h"

namespace {

// The replies of `bytes` fed in the given chunk sizes; empty with `failed` set on a Failure.
QList<FtpReply> replies(const QByteArray& bytes, const std::vector<size_t>& chunks, bool& failed)
{
    FtpReplyReader reader;
    QList<FtpReply> all;
    failed = false;
    qsizetype at = 0;
    size_t chunk = 0;
    try {
        while (at < bytes.size()) {
            const qsizetype length = std::min<qsizetype>(bytes.size() - at, qsizetype(chunks[chunk++ % chunks.size()]));
            all += reader.append(QByteArrayView(bytes).sliced(at, length));
            at += length;
        }
    } catch (const Failure&) {
        failed = true;
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    std::vector<size_t> chunks;
    for (int i = 0; i < 4; ++i)
        chunks.push_back(provider.ConsumeIntegralInRange<size_t>(1, 64));
    const std::string rest = provider.ConsumeRemainingBytesAsString();
    const QByteArray bytes = QByteArray::fromStdString(rest);
    bool failedInChunks = false;
    bool failedWhole = false;
    const QList<FtpReply> inChunks = replies(bytes, chunks, failedInChunks);
    const QList<FtpReply> whole = replies(bytes, {size_t(bytes.size()) + 1}, failedWhole);
    FUZZ_CHECK(failedInChunks == failedWhole);
    if (!failedWhole) {
        FUZZ_CHECK(inChunks.size() == whole.size());
        for (qsizetype i = 0; i < whole.size(); ++i) {
            FUZZ_CHECK(inChunks[i].code == whole[i].code && inChunks[i].lines == whole[i].lines);
            FUZZ_CHECK(whole[i].code >= 0 && whole[i].code <= 999);
        }
    }
    return 0;
}
