; The Windows installer: ZYRA.xop into the host's extensions folder, the help
; pages and the tools into ZYRA's own folder, and the registry keys the
; module reads. makensis -DMODULE=... -DZYRAREG=... -DZYRACAPTURE=...
; -DZYRASTATUS=... -DHELP_FILES=<HelpFiles.nsh> -DVERSION=x.y.z -DOUTFILE=...
;
; Command line (silent with /S):
;   /EXTENSIONS=<folder>  where ZYRA.xop goes (default <ZYRA's folder>\Extensions)
;   /DOWNGRADE            replace a newer ZYRA.xop there without asking
;   /D=<folder>           ZYRA's folder; last, unquoted even with spaces
; The uninstaller takes /REMOVEDRIVERS: remove the recorded driver folders too.
;
; Everything the uninstaller removes is what this installer wrote: files by
; name, folders only when an installation created them and they are empty
; again, ZYRA's registry keys when nothing is left in them; the driver
; folders a user recorded stay unless they ask. The user's settings file
; lives in their application-data folder, which neither touches.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh
!include "${HELP_FILES}"

!define PRODUCT "ZYRA"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZYRA"
!define APP_PATHS_KEY "Software\Microsoft\Windows\CurrentVersion\App Paths\ZYRA"
!define MAKER_KEY "Software\Morvane"
!define PRODUCT_KEY "Software\Morvane\ZYRA"
!define DRIVER_KEY "Software\Morvane\ZYRA\Driver"

; The module's own version, which the downgrade check compares against.
!getdllversion "${MODULE}" MODULE_VERSION_
!define /math MODULE_MS_HIGH ${MODULE_VERSION_1} << 16
!define /math MODULE_MS ${MODULE_MS_HIGH} | ${MODULE_VERSION_2}
!define /math MODULE_LS_HIGH ${MODULE_VERSION_3} << 16
!define /math MODULE_LS ${MODULE_LS_HIGH} | ${MODULE_VERSION_4}

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\ZYRA"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "Morvane"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Morvane"

Var Extensions        ; the folder ZYRA.xop goes into
Var Downgrade         ; 1: replace a newer module without asking
Var RemoveDrivers     ; 1: the uninstaller removes the recorded driver folders

!define MUI_ABORTWARNING

!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will install the ZYRA help pages and the tools zyrareg, zyracapture and zyrastatus in the following folder. The module itself goes into your host's extensions folder, which you choose next."
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Choose the extensions folder"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder your data-analysis host loads its extensions from."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Setup will put the module ZYRA.xop in the following folder. Choose the extensions folder of your host, or a folder it loads extensions from."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Extensions folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Extensions
!define MUI_PAGE_CUSTOMFUNCTION_PRE ExtensionsPagePre
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ExtensionsPageLeave
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---------------------------------------------------------------- installing

; $0: "newer" when the module in $Extensions is newer than this one and the
; user did not agree to replace it, else "". A module without a version is
; older than every versioned one.
Function ModuleReplaceCheck
  StrCpy $0 ""
  IfFileExists "$Extensions\ZYRA.xop" 0 done
  ClearErrors
  GetDLLVersion "$Extensions\ZYRA.xop" $1 $2
  IfErrors done
  IntCmpU $1 ${MODULE_MS} compareLow done newer
  compareLow:
  IntCmpU $2 ${MODULE_LS} done done newer
  newer:
  StrCmp $Downgrade 1 done
  IntOp $3 $1 >> 16
  IntOp $4 $1 & 0xFFFF
  IntOp $5 $2 >> 16
  MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
    "$Extensions holds ZYRA.xop $3.$4.$5, which is newer than this one (${VERSION}).$\r$\n$\r$\nReplace it with the older version?" \
    /SD IDNO IDYES done
  StrCpy $0 "newer"
  done:
FunctionEnd

Function .onInit
  StrCpy $Downgrade 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/DOWNGRADE" $R1
  ${IfNot} ${Errors}
    StrCpy $Downgrade 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/EXTENSIONS=" $R1
  ${If} ${Errors}
    ; A reinstall keeps the folder of the last one.
    SetRegView 32
    ReadRegStr $Extensions HKLM "${UNINSTALL_KEY}" "ExtensionsFolder"
  ${Else}
    StrCpy $Extensions $R1
    ; One spelling of the folder, as the directory pages give it.
    StrCpy $R2 $Extensions 1 -1
    StrLen $R3 $Extensions
    ${If} $R2 == "\"
    ${AndIf} $R3 > 3
      StrCpy $Extensions $Extensions -1
    ${EndIf}
  ${EndIf}
  ${If} ${Silent}
    ${If} $Extensions == ""
      StrCpy $Extensions "$INSTDIR\Extensions"
    ${EndIf}
    Call ModuleReplaceCheck
    ${If} $0 == "newer"
      SetErrorLevel 3
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function ExtensionsPagePre
  ${If} $Extensions == ""
    StrCpy $Extensions "$INSTDIR\Extensions"
  ${EndIf}
FunctionEnd

Function ExtensionsPageLeave
  Call ModuleReplaceCheck
  ${If} $0 == "newer"
    Abort
  ${EndIf}
FunctionEnd

; The driver key, empty, in the registry view in force: the migrating
; driver wrappers need it to exist; its values are the user's.
Function DriverKeyCreate
  ClearErrors
  EnumRegKey $1 HKLM "${DRIVER_KEY}" 0
  ${If} ${Errors}
    WriteRegStr HKLM "${DRIVER_KEY}" "" ""
    DeleteRegValue HKLM "${DRIVER_KEY}" ""
  ${EndIf}
FunctionEnd

; $0: the outermost of the folders down to $1 that do not exist yet; "" when
; $1 exists.
Function FolderFirstMissing
  StrCpy $0 ""
  StrCpy $2 $1
  loop:
    IfFileExists "$2\*.*" done
    StrCpy $0 $2
    ${GetParent} $2 $2
    StrCmp $2 "" done loop
  done:
FunctionEnd

; Records in the uninstall key the outermost folder an installation creates
; for FOLDER; an earlier installation's record stays.
!macro FolderRecord FOLDER VALUE
  StrCpy $1 "${FOLDER}"
  Call FolderFirstMissing
  ${If} $0 != ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${VALUE}" $0
  ${EndIf}
!macroend

; Removes the folder $1 and those above it up to $0, the outermost one an
; installation created, each only when empty. Nothing when $0 is "" or not
; above $1.
!macro FoldersRemoveFunction PREFIX
Function ${PREFIX}FoldersRemove
  StrCmp $0 "" done
  StrCmp $1 $0 loop
  StrCpy $3 "$0\"
  StrLen $2 $3
  StrCpy $4 $1 $2
  StrCmp $4 $3 0 done
  loop:
    RMDir $1
    StrCmp $1 $0 done
    ${GetParent} $1 $1
    StrCmp $1 "" done loop
  done:
FunctionEnd
!macroend
!insertmacro FoldersRemoveFunction ""
!insertmacro FoldersRemoveFunction "un."

Section "ZYRA"
  SetRegView 32
  ; A reinstall into another extensions folder takes the module away from
  ; the old one: the host must not find two.
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "ExtensionsFolder"
  ${If} $R0 != ""
  ${AndIf} $R0 != $Extensions
    Delete "$R0\ZYRA.xop"
    StrCpy $1 $R0
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "ExtensionsFolderCreated"
    Call FoldersRemove
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "ExtensionsFolderCreated"
  ${EndIf}

  !insertmacro FolderRecord "$INSTDIR" "InstallFolderCreated"
  !insertmacro FolderRecord "$Extensions" "ExtensionsFolderCreated"

  SetOutPath "$Extensions"
  File "/oname=ZYRA.xop" "${MODULE}"

  SetOutPath "$INSTDIR"
  File "/oname=zyrareg.exe" "${ZYRAREG}"
  File "/oname=zyracapture.exe" "${ZYRACAPTURE}"
  File "/oname=zyrastatus.exe" "${ZYRASTATUS}"
  SetOutPath "$INSTDIR\Help\Reference\C_VisualBasic_IGORPRO"
  !insertmacro HelpFilesInstall
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; The help launcher reads the installation folder here, through the view
  ; of the 32-bit module.
  WriteRegStr HKLM "${APP_PATHS_KEY}" "Path" "$INSTDIR"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Morvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "ExtensionsFolder" "$Extensions"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1

  ; The driver key in every view the module reads it through: on 64-bit
  ; Windows the Andor and Spectral Instruments wrappers and the path
  ; migration read the 64-bit view, the other wrappers the 32-bit one.
  Call DriverKeyCreate
  ${If} ${RunningX64}
    SetRegView 64
    Call DriverKeyCreate
    SetRegView 32
  ${EndIf}
SectionEnd

; ---------------------------------------------------------------- uninstalling

Function un.onInit
  StrCpy $RemoveDrivers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVEDRIVERS" $R1
  ${IfNot} ${Errors}
    StrCpy $RemoveDrivers 1
  ${EndIf}
FunctionEnd

; Deletes the key $0 of the view in force when it holds no value and no subkey.
Function un.KeyDeleteIfEmpty
  EnumRegValue $1 HKLM "$0" 0
  EnumRegKey $2 HKLM "$0" 0
  ${If} $1 == ""
  ${AndIf} $2 == ""
    DeleteRegKey /ifempty HKLM "$0"
  ${EndIf}
FunctionEnd

; $0: 1 when the driver key of the view in force holds a value.
Function un.DriverFoldersRecorded
  EnumRegValue $1 HKLM "${DRIVER_KEY}" 0
  ${If} $1 == ""
    StrCpy $0 0
  ${Else}
    StrCpy $0 1
  ${EndIf}
FunctionEnd

; ZYRA's keys in the view in force: the driver key when asked or empty,
; then the product key and the maker's key when nothing is left in them.
Function un.KeysRemove
  ${If} $RemoveDrivers == 1
    DeleteRegKey HKLM "${DRIVER_KEY}"
  ${EndIf}
  StrCpy $0 "${DRIVER_KEY}"
  Call un.KeyDeleteIfEmpty
  StrCpy $0 "${PRODUCT_KEY}"
  Call un.KeyDeleteIfEmpty
  StrCpy $0 "${MAKER_KEY}"
  Call un.KeyDeleteIfEmpty
FunctionEnd

Section "Uninstall"
  SetRegView 32
  ReadRegStr $Extensions HKLM "${UNINSTALL_KEY}" "ExtensionsFolder"

  ; The driver folders are the user's record: kept unless they say otherwise.
  ${If} $RemoveDrivers != 1
  ${AndIfNot} ${Silent}
    Call un.DriverFoldersRecorded
    StrCpy $R3 $0
    ${If} ${RunningX64}
      SetRegView 64
      Call un.DriverFoldersRecorded
      SetRegView 32
      IntOp $R3 $R3 | $0
    ${EndIf}
    ${If} $R3 == 1
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
        "Remove the driver folders recorded for ZYRA as well?$\r$\n$\r$\nKeep them if you will install ZYRA again." \
        /SD IDNO IDNO keepDrivers
      StrCpy $RemoveDrivers 1
      keepDrivers:
    ${EndIf}
  ${EndIf}

  ${If} $Extensions != ""
    Delete "$Extensions\ZYRA.xop"
    StrCpy $1 $Extensions
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "ExtensionsFolderCreated"
    Call un.FoldersRemove
  ${EndIf}

  Delete "$INSTDIR\zyrareg.exe"
  Delete "$INSTDIR\zyracapture.exe"
  Delete "$INSTDIR\zyrastatus.exe"
  !insertmacro HelpFilesRemove "$INSTDIR\Help\Reference\C_VisualBasic_IGORPRO"
  RMDir "$INSTDIR\Help\Reference\C_VisualBasic_IGORPRO"
  RMDir "$INSTDIR\Help\Reference"
  RMDir "$INSTDIR\Help"
  Delete "$INSTDIR\Uninstall.exe"

  DeleteRegKey HKLM "${APP_PATHS_KEY}"
  Call un.KeysRemove
  ${If} ${RunningX64}
    SetRegView 64
    Call un.KeysRemove
    SetRegView 32
  ${EndIf}
  StrCpy $1 $INSTDIR
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallFolderCreated"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Call un.FoldersRemove
SectionEnd
