# The version as project() declares it is the one every shown copy carries:
# the configured man page and AppStream file, the package, and the help
# pages, which are read from Data/Help as they are and so are checked here.
# Usage: cmake -DVERSION=... -DSOURCE=... -DBINARY=... -P version_test.cmake
function(expect file pattern)
  file(READ "${file}" text)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} lacks \"${pattern}\"")
  endif()
endfunction()
expect("${BINARY}/dist/velisto.1" ".TH VELISTO 1 \"December 2026\" \"Velisto ${VERSION}\"")
expect("${BINARY}/dist/net.quorrin.velisto.metainfo.xml" "<release version=\"${VERSION}\"")
expect("${BINARY}/CPackConfig.cmake" "set(CPACK_PACKAGE_VERSION \"${VERSION}\")")
expect("${SOURCE}/Data/Help/QRNS0101.htm" "Velisto ${VERSION} by Quorrin.")
expect("${SOURCE}/Data/Help/QRNS01_about.htm" "version ${VERSION}<")
