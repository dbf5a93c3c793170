# Licence texts of the third-party components compiled into the application,
# copied from each Debian package's copyright file into the build tree and
# bundled as resources (":/licenses/index.txt" lists "id<TAB>name<TAB>package").
set(TOVIK_LICENSES
  "qt|Qt|libqt6core6"
  "openssl|OpenSSL|libssl3"
  "sqlite|SQLite|libsqlite3-0"
  "libmpv|libmpv|libmpv2"
  "zxing|zxing-cpp|libzxing2"
  "qrencode|libqrencode|libqrencode4"
  "nlohmann|nlohmann-json|nlohmann-json3-dev"
  "pcre2|PCRE2|libpcre2-16-0"
  "zlib|zlib|zlib1g"
  "libzip|libzip|libzip4"
  "stb|stb|libstb-dev"
  "cli11|CLI11|libcli11-dev"
  "materialicons|Material Icons|fonts-material-design-icons-iconfont"
  "notocjk|Noto Sans CJK|fonts-noto-cjk")

set(_dir ${CMAKE_BINARY_DIR}/generated/licenses)
set(_index "")
set(_files "")
foreach(entry IN LISTS TOVIK_LICENSES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 id)
  list(GET parts 1 name)
  list(GET parts 2 pkg)
  set(src /usr/share/doc/${pkg}/copyright)
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "Licence text of ${name} not found: ${src} (install ${pkg})")
  endif()
  configure_file(${src} ${_dir}/${id}.txt COPYONLY)
  string(APPEND _index "${id}\t${name}\t${pkg}\n")
  string(APPEND _files "    <file alias=\"${id}.txt\">licenses/${id}.txt</file>\n")
endforeach()
file(CONFIGURE OUTPUT ${_dir}/index.txt CONTENT "${_index}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/licenses.qrc CONTENT
"<RCC>\n  <qresource prefix=\"/licenses\">\n    <file alias=\"index.txt\">licenses/index.txt</file>\n${_files}  </qresource>\n</RCC>\n")
