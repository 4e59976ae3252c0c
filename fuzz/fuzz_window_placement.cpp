// window.ini: whatever geometry its text yields is written back so that it reads the same.
#include "FuzzSupport.h"

#include "core/WindowPlacementFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray geometry = geometryInIni(fuzz::bytesOf(data, size));
    FUZZ_CHECK(geometryInIni(iniWithGeometry(geometry)) == geometry);
    isWholeGeometry(geometry);
    return 0;
}
