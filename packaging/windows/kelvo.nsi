; The per-user installer of 로아빈 (the kelvo programs) for Windows: no administrator rights needed.
; Built by scripts/windows/build with
;   makensis -INPUTCHARSET UTF8 -DVERSION=... -DSOURCE=<install tree> -DOUTFILE=... -DICON=... kelvo.nsi
; It copies the install tree into %LOCALAPPDATA%\Programs\kelvo, adds a Start-menu entry and
; an entry in the user's list of installed programs and a "로아빈으로 열기" verb for .json files
; (never the default program for .json), and writes an uninstaller.

; A 64-bit installer for a 64-bit program (it also runs where no 32-bit layer is installed).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\kelvo"
; The verb beside whatever program opens .json files, for this user only.
!define OPEN_VERB_KEY "Software\Classes\SystemFileAssociations\.json\shell\kelvo.open"
!define PRODUCT "로아빈"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\kelvo"
InstallDirRegKey HKCU "Software\kelvo" "InstallDir"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\bin\local_app.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} 실행"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "${PRODUCT}"
  ; A new version replaces the program files of an older one, never the user's documents.
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share"
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; An older version's shortcut was named after the tool.
  Delete "$SMPROGRAMS\kelvo.lnk"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\bin\local_app.exe" "" "$INSTDIR\bin\local_app.exe" 0

  WriteRegStr HKCU "${OPEN_VERB_KEY}" "" "${PRODUCT}으로 열기"
  WriteRegStr HKCU "${OPEN_VERB_KEY}" "Icon" "$INSTDIR\bin\local_app.exe,0"
  WriteRegStr HKCU "${OPEN_VERB_KEY}\command" "" '"$INSTDIR\bin\local_app.exe" "%1"'

  WriteRegStr HKCU "Software\kelvo" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\local_app.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\kelvo.lnk"
  DeleteRegKey HKCU "${OPEN_VERB_KEY}"
  ; Only what the installer put there: a folder the user chose may hold other files.
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\share"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\kelvo"
SectionEnd
