# Sets `result` to TRUE when `address` is an absolute http or https address
# that may also stand in a C++ string literal (no quotes, no backslashes), and
# to FALSE otherwise. The About panel always links to the maker's web site, so
# the build refuses any other setting.
function(lumeno_is_web_address address result)
  set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
  set(host "(${label}(\\.${label})*|\\[[0-9A-Fa-f:.]+\\])")
  set(pattern
      "^https?://([A-Za-z0-9._~!$&'()*+,;=:%-]+@)?${host}(:[0-9]+)?([/?#][A-Za-z0-9._~:/?#@!$&'()*+,;=%-]*)?$")
  if(address MATCHES "${pattern}")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()
