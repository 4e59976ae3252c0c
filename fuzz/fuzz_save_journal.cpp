// The save journal found at start: whatever it holds, a step it is believed for names a plain
// file of its folder (or of a data folder right below it) and only our own temporaries beside
// that file; written again, it reads back to the same steps.
#include "FuzzSupport.h"

#include "core/FileNames.h"
#include "core/ProgramFolder.h"
#include "core/SafeWrite.h"
#include "core/SafeWriteJournal.h"

namespace {

QString folderPart(const QString& path)
{
    return path.left(path.lastIndexOf(u'/'));
}

QString namePart(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool isOwnFolder(const QString& entryFolder, const QString& folder)
{
    if (entryFolder == folder)
        return true;
    for (const QString& relative : localDataFolders())
        if (entryFolder == folder + u'/' + relative.mid(1))
            return true;
    return false;
}

bool isTemporaryBeside(const QString& temporary, const QString& target)
{
    return isSaveTemporaryName(namePart(temporary)) && folderPart(temporary) == folderPart(target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& folder = fuzz::folder();
    const auto entries = SaveJournal::parse(fuzz::bytesOf(data, size), folder);
    if (!entries)
        return 0;
    FUZZ_CHECK(!entries->empty());
    std::vector<FileGroup::Step> steps;
    for (const SaveJournal::Entry& entry : *entries) {
        FUZZ_CHECK(isOwnFolder(folderPart(entry.target), folder));
        FUZZ_CHECK(isPlainFileName(namePart(entry.target)) && !isOwnTemporaryName(namePart(entry.target)));
        FUZZ_CHECK(entry.replace ? isTemporaryBeside(entry.staged, entry.target) : entry.staged.isEmpty());
        FUZZ_CHECK(entry.backup.isEmpty() || isTemporaryBeside(entry.backup, entry.target));
        steps.push_back({entry.replace ? FileGroup::Step::Replace : FileGroup::Step::Remove, entry.target, entry.staged,
            entry.backup});
    }

    try {
        SaveJournal::write(folder, steps);
    } catch (const Failure&) {
        FUZZ_CHECK(false); // every journal believed can be written as it was
    }
    QFile written(SaveJournal::pathIn(folder));
    FUZZ_CHECK(written.open(QIODevice::ReadOnly));
    const auto again = SaveJournal::parse(written.readAll(), folder);
    written.close();
    SaveJournal::remove(folder);
    FUZZ_CHECK(again && again->size() == entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const SaveJournal::Entry& one = (*entries)[i];
        const SaveJournal::Entry& other = (*again)[i];
        FUZZ_CHECK(one.replace == other.replace && one.target == other.target && one.staged == other.staged
                   && one.backup == other.backup);
    }
    return 0;
}
