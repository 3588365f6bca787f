; The per-user installer: no administrator rights, the game in the user's
; own programs folder (it writes its log, DEBUG.TXT, into the folder it runs
; in, which must be the user's to write), a Start-menu shortcut that starts
; it there, and an uninstaller listed in "Apps and features".
;
; makensis -DVERSION=1.0.0 -DVERSION4=1.0.0.0 -DCOPYRIGHT=... -DICON=tovak.ico
;          -DFILES=folder -DOUTFILE=tovak-1.0.0-setup.exe tovak.nsi
; FILES holds tovak.exe, README.txt and bmp\ as the zip has them.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovak"

Name "Tovak ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Tovak"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=0 "ProductName" "Tovak"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Tovak ${VERSION} installer"
VIAddVersionKey /LANG=0 "CompanyName" "The Tovak authors"
VIAddVersionKey /LANG=0 "LegalCopyright" "${COPYRIGHT}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section
  SetOutPath "$INSTDIR\bmp"
  File "${FILES}\bmp\map0.bmp"
  File "${FILES}\bmp\map1.bmp"
  File "${FILES}\bmp\player.bmp"
  ; The last output folder is the shortcut's working directory.
  SetOutPath "$INSTDIR"
  File "${FILES}\tovak.exe"
  File "${FILES}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Tovak.lnk" "$INSTDIR\tovak.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Tovak"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tovak authors"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tovak.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there, and the game's log: a folder the user
; chose may hold files of their own, so nothing is removed by wildcard.
Section Uninstall
  Delete "$SMPROGRAMS\Tovak.lnk"
  Delete "$INSTDIR\bmp\map0.bmp"
  Delete "$INSTDIR\bmp\map1.bmp"
  Delete "$INSTDIR\bmp\player.bmp"
  RMDir "$INSTDIR\bmp"
  Delete "$INSTDIR\tovak.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\DEBUG.TXT"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
