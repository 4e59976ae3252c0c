# The Windows package: the two programs and everything a clean Windows PC needs to run them.
set(TEVRIN_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH
    "Where qtbase_ru.qm comes from (Debian's qt6-translations-l10n)")

install(TARGETS Tevrin tevrin-staff RUNTIME DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              $<TARGET_FILE:Qt6::Network> DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES ${TEVRIN_QT_TRANSLATIONS}/qtbase_ru.qm DESTINATION translations)

# TLS: Qt's OpenSSL backend, which resumes a session on a second connection as FTP servers want
# of data connections, and OpenSSL's DLLs (which scripts/windows/build-qt puts beside Qt's). Qt
# prefers OpenSSL and takes Schannel only when OpenSSL does not load.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
set(openssl_dlls ${qt_bin}/libssl-3-x64.dll ${qt_bin}/libcrypto-3-x64.dll)
foreach(dll ${openssl_dlls})
  if(NOT TARGET Qt6::QTlsBackendOpenSSLPlugin OR NOT EXISTS "${dll}")
    message(FATAL_ERROR "This Qt has no OpenSSL backend or no ${dll}: build it with scripts/windows/build-qt")
  endif()
endforeach()
install(FILES $<TARGET_FILE:Qt6::QTlsBackendOpenSSLPlugin> $<TARGET_FILE:Qt6::QSchannelBackendPlugin>
        DESTINATION tls)
install(FILES ${openssl_dlls} DESTINATION .)

# Qt looks for its translations beside the executable only when told so.
file(WRITE ${PROJECT_BINARY_DIR}/qt.conf "[Paths]\nPrefix=.\n")
install(FILES ${PROJECT_BINARY_DIR}/qt.conf DESTINATION .)

foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "The compiler's ${runtime} was not found")
  endif()
  install(FILES ${runtime_path} DESTINATION .)
endforeach()

# The toolchain ships its DLLs with their debug sections; the package carries none.
install(CODE "
  file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(binary \${binaries})
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"cannot strip \${binary}\")
    endif()
  endforeach()
")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tevrin)
set(CPACK_PACKAGE_VENDOR Tevrin)
set(CPACK_PACKAGE_FILE_NAME Tevrin-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES OFF)
include(CPack)
