# The library under src/platform/crypto/: OpenSSL for the desktop, mbed TLS 2.28 where OpenSSL is
# too heavy (the browser). Both give the same bytes; the engine library builds only the chosen
# implementation and links only its library.
#
#   -DHYMNAL_CRYPTO=openssl|mbedtls
#
# mbed TLS is found by header and library (Debian ships no CMake or pkg-config file for it); a
# cross build points MBEDTLS_INCLUDE_DIR and MBEDCRYPTO_LIBRARY at its own copy, or puts it on
# CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH.
#
# Sets:
#   HYMNAL_CRYPTO_LIBRARY        the target to link for the chosen implementation
#   HYMNAL_CRYPTO_SOURCES        its sources, relative to src/ (the shared part and the chosen one)
#   HYMNAL_CRYPTO_DEFINITIONS    compile definitions of those sources
#   HYMNAL_CRYPTO_OTHER_SOURCE   the implementation left out of the build, relative to src/
#   HYMNAL_CRYPTO_OTHER_LIBRARY  its library's target when that library is found here (for the
#                                test that compares both), else empty

set(HYMNAL_CRYPTO openssl CACHE STRING "Library of the record files' cryptography: openssl or mbedtls")
set_property(CACHE HYMNAL_CRYPTO PROPERTY STRINGS openssl mbedtls)
if(NOT HYMNAL_CRYPTO MATCHES "^(openssl|mbedtls)$")
  message(FATAL_ERROR "HYMNAL_CRYPTO is \"${HYMNAL_CRYPTO}\": it must be openssl or mbedtls")
endif()

# Defines the imported target hymnal::mbedcrypto when mbed TLS is found.
function(hymnal_find_mbedcrypto required)
  find_path(MBEDTLS_INCLUDE_DIR mbedtls/aes.h)
  find_library(MBEDCRYPTO_LIBRARY mbedcrypto)
  if(MBEDTLS_INCLUDE_DIR AND MBEDCRYPTO_LIBRARY)
    add_library(hymnal::mbedcrypto UNKNOWN IMPORTED)
    set_target_properties(hymnal::mbedcrypto PROPERTIES IMPORTED_LOCATION "${MBEDCRYPTO_LIBRARY}"
                                                        INTERFACE_INCLUDE_DIRECTORIES "${MBEDTLS_INCLUDE_DIR}")
  elseif(required)
    message(FATAL_ERROR "HYMNAL_CRYPTO=mbedtls: mbed TLS not found (mbedtls/aes.h, libmbedcrypto); "
                        "scripts/install-deps installs it, or set MBEDTLS_INCLUDE_DIR and MBEDCRYPTO_LIBRARY")
  endif()
endfunction()

set(HYMNAL_CRYPTO_SOURCES platform/crypto/crypto_library.cpp platform/crypto/${HYMNAL_CRYPTO}_crypto.cpp)
set(HYMNAL_CRYPTO_OTHER_LIBRARY "")
if(HYMNAL_CRYPTO STREQUAL "openssl")
  find_package(OpenSSL REQUIRED)
  set(HYMNAL_CRYPTO_LIBRARY OpenSSL::Crypto)
  set(HYMNAL_CRYPTO_DEFINITIONS "")
  set(HYMNAL_CRYPTO_OTHER_SOURCE platform/crypto/mbedtls_crypto.cpp)
  if(HYMNAL_TESTS)
    hymnal_find_mbedcrypto(FALSE)
    if(TARGET hymnal::mbedcrypto)
      set(HYMNAL_CRYPTO_OTHER_LIBRARY hymnal::mbedcrypto)
    endif()
  endif()
else()
  hymnal_find_mbedcrypto(TRUE)
  set(HYMNAL_CRYPTO_LIBRARY hymnal::mbedcrypto)
  set(HYMNAL_CRYPTO_DEFINITIONS HYMNAL_CRYPTO_MBEDTLS)
  set(HYMNAL_CRYPTO_OTHER_SOURCE platform/crypto/openssl_crypto.cpp)
  if(HYMNAL_TESTS)
    find_package(OpenSSL QUIET)
    if(TARGET OpenSSL::Crypto)
      set(HYMNAL_CRYPTO_OTHER_LIBRARY OpenSSL::Crypto)
    endif()
  endif()
endif()
if(HYMNAL_TESTS AND NOT HYMNAL_CRYPTO_OTHER_LIBRARY)
  message(STATUS "Crypto: only ${HYMNAL_CRYPTO} found; the test comparing both libraries is not built")
endif()
