// How an upload merges a shared table that another copy changed on the server meanwhile.
#include "ftp/FtpReply.h"
#include "ftp/FtpLimits.h"
#include "ftp/TransferRunner.h"

#include <QBuffer>
#include <QPointer>

namespace {

QString changingText(const QString& name)
{
    return QStringLiteral("Файл «%1» на сервере менялся снова, пока его объединяли с вашим (%2 раза подряд). "
                          "Таблица на компьютере уже объединена; выгрузите её ещё раз чуть позже.")
        .arg(shownServerText(name))
        .arg(TransferRunner::MostMerges);
}

QString oversizedText(const QString& name, qint64 bound)
{
    return QStringLiteral("Файл «%1» на сервере больше %2: объединить его с вашим нельзя. Ничего не выгружено.")
        .arg(shownServerText(name), sizeText(bound));
}

QString cutShortText(const QString& name, qint64 serverSize, qint64 received)
{
    return cutShortFileText(name, serverSize, received, QStringLiteral("Ничего не выгружено; выгрузите ещё раз."));
}

} // namespace

void TransferRunner::mergeChangedTables(MergeWithServer merge)
{
    m_merge = std::move(merge);
}

std::optional<QList<QByteArray>> TransferRunner::basesToMerge() const
{
    if (!m_merge || !keepsBases() || m_plan.kind != TransferKind::Upload)
        return std::nullopt;
    QList<QByteArray> bases;
    for (const TransferFile& file : m_plan.files) {
        // One missing base gives up the whole merge: with three tables and only two remembered
        // bases the caller gets nullopt, not a list of two. The list therefore has one base per
        // plan file, in plan order, and every later step pairs bases, fetched copies and states by
        // that position.
        std::optional<QByteArray> base = m_memory->base(m_server, remotePath(file.name));
        if (!base)
            return std::nullopt;
        bases.append(std::move(*base));
    }
    return bases;
}

// Each round merges against the server copy it fetched; the next round, if another copy
// uploaded meanwhile, takes that fetched copy as its base, as the merged table holds it.
void TransferRunner::mergeWithServer(FtpClient& lane, qsizetype index, const QList<QByteArray>& bases, int attempt,
    const std::function<void(bool)>& next)
{
    // The fetch starts from two empty lists and answers once, with one copy and one state per plan
    // file in plan order.
    fetchServerCopies(lane, index, {}, {},
        [this, &lane, index, bases, attempt, next](const QList<QByteArray>& theirs, const QList<ServerFileState>& states) {
            QStringList names;
            for (const TransferFile& file : std::as_const(m_plan.files))
                names.append(file.name);
            // The runner itself may be destroyed while the merge is open, so `self` has to be
            // tested before isOver(), which would otherwise be called on a deleted object.
            const QPointer<TransferRunner> self(this);
            const MergeAnswer answer = m_merge({m_plan.localFolder, names, bases, theirs});
            // The conflict window runs the event loop: a cancel meanwhile ends the operation.
            if (!self || isOver())
                return;
            if (answer.outcome == MergeAnswer::Outcome::Ask)
                return askInTurn(names.front(), next);
            // Taken before the outcome is looked at, so a merge that ends without an upload still
            // leaves its own closing status.
            m_finalStatus = answer.status;
            // The loop below reads answer.files by the index of `names`, so a list of another
            // length must not get past this point.
            if (answer.outcome != MergeAnswer::Outcome::Upload || answer.files.size() != names.size())
                return next(false);
            for (qsizetype i = 0; i < names.size(); ++i)
                m_merged.insert(names[i], answer.files[i]);
            // The merge may have taken long, so the server is asked once more before `next(true)`
            // lets the upload go on.
            checkStillFetched(lane, index, states, [this, &lane, index, theirs, attempt, next, names](bool same) {
                if (same)
                    return next(true);
                // Round number MostMerges is the last one. Counted from 1 with a limit of 3,
                // rounds 1 and 2 may start another and round 3 fails instead.
                if (attempt >= MostMerges)
                    return fail(changingText(names.front()));
                mergeWithServer(lane, index, theirs, attempt + 1, next);
            });
        });
}

void TransferRunner::fetchServerCopies(FtpClient& lane, qsizetype index, QList<QByteArray> copies,
    QList<ServerFileState> states, const Fetched& fetched)
{
    // The number of copies so far is also the index of the next file. With two files the method
    // runs with 0, 1 and 2 copies, and the third call only hands the lists over.
    if (copies.size() == m_plan.files.size())
        return fetched(copies, states);
    const QString name = m_plan.files[copies.size()].name;
    // Dereferenced without a test: every file that comes here must be one boundFor() has a limit
    // for.
    const qint64 bound = *ServerBaseCopies::boundFor(remotePath(name));
    // Asked before the file, so a copy uploaded meanwhile is never taken for the one fetched.
    lane.askModified(name, fileAnswer(&lane, index, [=, this, &lane](const FtpResult& modified) mutable {
        lane.askSize(name, fileAnswer(&lane, index, [=, this, &lane](const FtpResult& size) mutable {
            const ServerFileState state{modified.fileState.modified, size.fileState.size};
            // An announced size over the limit stops before any byte is fetched. A negative size,
            // meaning none is known, passes here, which is why the received bytes are measured
            // again below.
            if (state.size > bound)
                return fail(oversizedText(name, bound));
            // The buffer is a member because the download goes on after this callback has returned
            // and still writes into it.
            m_fetching = std::make_unique<QBuffer>();
            m_fetching->open(QIODevice::WriteOnly);
            lane.download(name, m_fetching.get(), fileStep(&lane, index, [=, this, &lane]() mutable {
                QByteArray bytes = m_fetching->data();
                m_fetching.reset();
                if (bytes.size() > bound)
                    return fail(oversizedText(name, bound));
                // Compared only when a size is known: 500 bytes announced and 480 received ends
                // the transfer, so a partial table never reaches the merge.
                if (state.size >= 0 && state.size != bytes.size())
                    return fail(cutShortText(name, state.size, bytes.size()));
                copies.append(std::move(bytes));
                states.append(state);
                fetchServerCopies(lane, index, std::move(copies), std::move(states), fetched);
            }));
        }));
    }));
}

void TransferRunner::checkStillFetched(FtpClient& lane, qsizetype index, QList<ServerFileState> fetched,
    const std::function<void(bool)>& next)
{
    if (fetched.isEmpty())
        return next(true);
    // `fetched` loses one state per step, so the file's index follows from what is left: with
    // three files and two states remaining it is 3 - 2 = 1.
    const qsizetype file = m_plan.files.size() - fetched.size();
    const QString name = m_plan.files[file].name;
    // Taken off before the lambdas below copy the list, so the copy they pass on holds only the
    // files still to check.
    const ServerFileState then = fetched.takeFirst();
    lane.askModified(name, fileAnswer(&lane, index, [=, this, &lane](const FtpResult& modified) {
        if (modified.fileState.modified != then.modified)
            return next(false);
        lane.askSize(name, fileAnswer(&lane, index, [=, this, &lane](const FtpResult& size) {
            if (size.fileState.size != then.size)
                return next(false);
            checkStillFetched(lane, index, fetched, next);
        }));
    }));
}
