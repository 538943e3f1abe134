# Build settings: addresses and keys that are configuration, never literals in code.
# The defaults sit under the reserved example domain; a release build passes real values.
set(FABULANOS_UPDATE_HOST "updates.fabulanos.example" CACHE STRING "Host of the update distribution service")
set(FABULANOS_USAGE_HOST "usage.fabulanos.example" CACHE STRING "Host of the usage-event service")
set(FABULANOS_USAGE_KEY "usage-key-not-set" CACHE STRING "Public key of the usage-event service")
set(FABULANOS_SITE_HOST "www.fabulanos.example" CACHE STRING "Host of the maker's web site")
set(FABULANOS_UPDATE_PUBKEY "" CACHE STRING "Update-signature public key (base64 of a minisign public-key file)")
option(FABULANOS_AUTOMATION "Accept --automation and allow WebDriver to drive the window" OFF)
option(FABULANOS_WITH_UPDATER "Compile the updater entry into the host-service settings" ON)
