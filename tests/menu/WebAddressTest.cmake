# Run with `cmake -P`: which maker's web-site settings the build accepts.
include(${CMAKE_CURRENT_LIST_DIR}/../../src/menu/WebAddress.cmake)

set(accepted
  "https://lumeno.app"
  "http://example.org:8080/"
  "https://someone@example.org/"
  "https://[2001:db8::1]:443/x"
  "https://www.example.org/products/lumeno?ref=about#top"
)
set(refused
  ""
  "lumeno.app"
  "//lumeno.app"
  "ftp://lumeno.app"
  "https://"
  "https://-lumeno.app"
  "https://lu meno.app"
  "https://lumeno.app:port"
  " https://lumeno.app"
  "https://lumeno.app/\"quoted\""
  "https://lumeno.app/a\\b"
  "https://lumeno.app/\nmore"
)

set(failures "")
foreach(address IN LISTS accepted)
  lumeno_is_web_address("${address}" ok)
  if(NOT ok)
    string(APPEND failures "  refused [${address}]\n")
  endif()
endforeach()
foreach(address IN LISTS refused)
  lumeno_is_web_address("${address}" ok)
  if(ok)
    string(APPEND failures "  accepted [${address}]\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "web-address check:\n${failures}")
endif()
