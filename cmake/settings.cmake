# Build settings: addresses and keys that are configuration, never literals in code.
# The defaults sit under the reserved example domain; a release build passes real values.
set(FABULANOS_UPDATE_HOST "updates.fabulanos.example" CACHE STRING "Host of the update distribution service")
set(FABULANOS_USAGE_HOST "usage.fabulanos.example" CACHE STRING "Host of the usage-event service")
set(FABULANOS_USAGE_KEY "usage-key-not-set" CACHE STRING "Public key of the usage-event service")
set(FABULANOS_SITE_HOST "www.fabulanos.example" CACHE STRING "Host of the maker's web site")
set(FABULANOS_UPDATE_PUBKEY "" CACHE STRING "Update-signature public key (base64 of a minisign public-key file)")
set(FABULANOS_UPDATE_PACKAGE_LIMIT_MIB 256 CACHE STRING "Largest update package the updater downloads, in MiB")
option(FABULANOS_AUTOMATION "Accept --automation and allow WebDriver to drive the window" OFF)
option(FABULANOS_WITH_UPDATER "Compile the updater entry into the host-service settings" ON)

# The values end up in generated sources and in the security policy: a stray quote or ";" there
# would change the program, so only plain host names and base64 text pass.
foreach(setting FABULANOS_UPDATE_HOST FABULANOS_USAGE_HOST FABULANOS_SITE_HOST)
  if(NOT ${setting} MATCHES "^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?$")
    message(FATAL_ERROR "${setting} must be a host name (optionally with a port), not \"${${setting}}\"")
  endif()
endforeach()
if(NOT FABULANOS_USAGE_KEY MATCHES "^[A-Za-z0-9._-]+$")
  message(FATAL_ERROR "FABULANOS_USAGE_KEY may hold only letters, digits, \".\", \"_\" and \"-\"")
endif()
if(NOT FABULANOS_UPDATE_PUBKEY MATCHES "^[A-Za-z0-9+/=]*$")
  message(FATAL_ERROR "FABULANOS_UPDATE_PUBKEY must be base64 text")
endif()
if(NOT FABULANOS_UPDATE_PACKAGE_LIMIT_MIB MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "FABULANOS_UPDATE_PACKAGE_LIMIT_MIB must be a whole number of MiB")
endif()

# Booleans as C++ literals for the generated settings header.
foreach(flag FABULANOS_AUTOMATION FABULANOS_WITH_UPDATER)
  if(${flag})
    set(${flag}_BOOL true)
  else()
    set(${flag}_BOOL false)
  endif()
endforeach()
