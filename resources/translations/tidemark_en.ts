<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Tidemark</name>
    <message>
        <source>category.derivedData.title</source>
        <translation>Xcode Build Data</translation>
    </message>
    <message>
        <source>category.derivedData.what</source>
        <translation>Intermediate build products and indexes that Xcode keeps for each project.</translation>
    </message>
    <message>
        <source>category.derivedData.effect</source>
        <translation>Moved to the Trash. Xcode rebuilds them the next time you build a project, so that first build takes longer.</translation>
    </message>
    <message>
        <source>category.xcodeArchives.title</source>
        <translation>Xcode Archives</translation>
    </message>
    <message>
        <source>category.xcodeArchives.what</source>
        <translation>App builds you archived in Xcode, with their debug symbols.</translation>
    </message>
    <message>
        <source>category.xcodeArchives.effect</source>
        <translation>Moved to the Trash. You can no longer export these builds again or read their crash reports with symbols.</translation>
    </message>
    <message>
        <source>category.deviceSupport.title</source>
        <translation>Device Support Files</translation>
    </message>
    <message>
        <source>category.deviceSupport.what</source>
        <translation>Debug symbols Xcode copied from your iPhones, iPads, watches and TVs, one set per system version.</translation>
    </message>
    <message>
        <source>category.deviceSupport.effect</source>
        <translation>Moved to the Trash. Xcode copies them again when a device with that system version connects.</translation>
    </message>
    <message>
        <source>category.simulatorCaches.title</source>
        <translation>Simulator Caches</translation>
    </message>
    <message>
        <source>category.simulatorCaches.what</source>
        <translation>Caches the Simulator builds for its system images.</translation>
    </message>
    <message>
        <source>category.simulatorCaches.effect</source>
        <translation>Moved to the Trash. The Simulator builds them again, so its next start is slower.</translation>
    </message>
    <message>
        <source>category.packageCaches.title</source>
        <translation>Package Manager Caches</translation>
    </message>
    <message>
        <source>category.packageCaches.what</source>
        <translation>Downloads kept by Homebrew, pip, npm, Yarn, CocoaPods, Gradle and Go.</translation>
    </message>
    <message>
        <source>category.packageCaches.effect</source>
        <translation>Moved to the Trash. The tools download packages again when they need them.</translation>
    </message>
    <message>
        <source>category.toolCaches.title</source>
        <translation>Command-Line Tool Caches</translation>
    </message>
    <message>
        <source>category.toolCaches.what</source>
        <translation>Data that command-line tools keep in the hidden .cache folder of your home folder.</translation>
    </message>
    <message>
        <source>category.toolCaches.effect</source>
        <translation>Moved to the Trash. Most tools rebuild or download it again, but some keep settings or sign-ins there, so check the list first.</translation>
    </message>
    <message>
        <source>category.deviceUpdates.title</source>
        <translation>iPhone and iPad Software Updates</translation>
    </message>
    <message>
        <source>category.deviceUpdates.what</source>
        <translation>System software your Mac downloaded to update or restore iPhones, iPads and iPods.</translation>
    </message>
    <message>
        <source>category.deviceUpdates.effect</source>
        <translation>Moved to the Trash. Your Mac downloads an update again when it needs one.</translation>
    </message>
    <message>
        <source>category.deviceBackups.title</source>
        <translation>iPhone and iPad Backups</translation>
    </message>
    <message>
        <source>category.deviceBackups.what</source>
        <translation>Backups of your iPhones and iPads stored on this Mac.</translation>
    </message>
    <message>
        <source>category.deviceBackups.effect</source>
        <translation>Moved to the Trash. You can no longer restore a device from these backups, so keep the ones you still need.</translation>
    </message>
    <message>
        <source>category.appLeftovers.title</source>
        <translation>Leftovers of Removed Apps</translation>
    </message>
    <message>
        <source>category.appLeftovers.what</source>
        <translation>Settings, caches and data that apps you deleted left in your Library.</translation>
    </message>
    <message>
        <source>category.appLeftovers.effect</source>
        <translation>Moved to the Trash. If you install one of these apps again, it starts without its old settings and data.</translation>
    </message>
    <message>
        <source>category.caches.title</source>
        <translation>App Caches</translation>
    </message>
    <message>
        <source>category.caches.what</source>
        <translation>Temporary files apps keep to work faster, such as downloaded images and web content.</translation>
    </message>
    <message>
        <source>category.caches.effect</source>
        <translation>Moved to the Trash. Apps rebuild what they need, so some open a little slower at first. Caches of running apps are left alone.</translation>
    </message>
    <message>
        <source>category.logs.title</source>
        <translation>Logs</translation>
    </message>
    <message>
        <source>category.logs.what</source>
        <translation>Records of activity and errors that apps write for troubleshooting.</translation>
    </message>
    <message>
        <source>category.logs.effect</source>
        <translation>Moved to the Trash. Apps keep working; only the past records are gone. Logs of running apps are left alone.</translation>
    </message>
    <message>
        <source>category.savedState.title</source>
        <translation>Saved App Windows</translation>
    </message>
    <message>
        <source>category.savedState.what</source>
        <translation>What apps remember about their open windows so they can reopen them.</translation>
    </message>
    <message>
        <source>category.savedState.effect</source>
        <translation>Moved to the Trash. Apps open with new windows next time instead of restoring the ones you left open.</translation>
    </message>
    <message>
        <source>category.installers.title</source>
        <translation>Installers</translation>
    </message>
    <message>
        <source>category.installers.what</source>
        <translation>Disk images and installer packages (DMG, PKG, ISO, XIP) in Downloads and on the Desktop.</translation>
    </message>
    <message>
        <source>category.installers.effect</source>
        <translation>Moved to the Trash. Apps you already installed keep working; to install one again, download its installer again.</translation>
    </message>
    <message>
        <source>category.largeFiles.title</source>
        <translation>Large Files</translation>
    </message>
    <message>
        <source>category.largeFiles.what</source>
        <translation>Files of 500 MB or more in Documents, Downloads, Desktop and Movies.</translation>
    </message>
    <message>
        <source>category.largeFiles.effect</source>
        <translation>Moved to the Trash. These are your own files and nothing recreates them, so check each one.</translation>
    </message>
    <message>
        <source>category.trash.title</source>
        <translation>Trash</translation>
    </message>
    <message>
        <source>category.trash.what</source>
        <translation>Items already in your Trash.</translation>
    </message>
    <message>
        <source>category.trash.effect</source>
        <translation>Deleted permanently. They can no longer be put back.</translation>
    </message>
    <message>
        <source>tip.icloud.title</source>
        <translation>Store Files in iCloud</translation>
    </message>
    <message>
        <source>tip.icloud.body</source>
        <translation>Keep your documents and desktop in iCloud Drive and let your Mac keep only what you use on disk.</translation>
    </message>
    <message>
        <source>tip.photos.title</source>
        <translation>Optimize Photo Storage</translation>
    </message>
    <message>
        <source>tip.photos.body</source>
        <translation>Keep full-size photos and videos in iCloud and smaller versions on this Mac.</translation>
    </message>
    <message>
        <source>tip.timeMachine.title</source>
        <translation>Check Local Snapshots</translation>
    </message>
    <message>
        <source>tip.timeMachine.body</source>
        <translation>Time Machine keeps local snapshots while your backup disk is away; they are removed on their own when space runs low.</translation>
    </message>
    <message>
        <source>category.thumbnails.title</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>category.thumbnails.what</source>
        <translation>Small previews of pictures and documents that file managers and image viewers keep.</translation>
    </message>
    <message>
        <source>category.thumbnails.effect</source>
        <translation>Moved to the Trash. Previews are made again when you next open a folder, so it may fill in a little slower.</translation>
    </message>
    <message>
        <source>category.firefoxCache.title</source>
        <translation>Firefox Cache</translation>
    </message>
    <message>
        <source>category.firefoxCache.what</source>
        <translation>Web pages, images and scripts Firefox keeps to load sites faster.</translation>
    </message>
    <message>
        <source>category.firefoxCache.effect</source>
        <translation>Moved to the Trash. Sites load a little slower at first; bookmarks, passwords and history are kept. Left alone while Firefox runs.</translation>
    </message>
    <message>
        <source>category.chromiumCache.title</source>
        <translation>Chromium Cache</translation>
    </message>
    <message>
        <source>category.chromiumCache.what</source>
        <translation>Web pages, compiled scripts and graphics, service workers&apos; caches, downloaded components and crash reports Chromium keeps.</translation>
    </message>
    <message>
        <source>category.chromiumCache.effect</source>
        <translation>Moved to the Trash. Sites load a little slower at first; your profile, bookmarks, passwords and what sites stored are kept. Left alone while Chromium runs.</translation>
    </message>
    <message>
        <source>category.chromeCache.title</source>
        <translation>Google Chrome Cache</translation>
    </message>
    <message>
        <source>category.chromeCache.what</source>
        <translation>Web pages, compiled scripts and graphics, service workers&apos; caches, downloaded components and crash reports Google Chrome keeps.</translation>
    </message>
    <message>
        <source>category.chromeCache.effect</source>
        <translation>Moved to the Trash. Sites load a little slower at first; your profile, bookmarks, passwords and what sites stored are kept. Left alone while Chrome runs.</translation>
    </message>
    <message>
        <source>category.braveCache.title</source>
        <translation>Brave Cache</translation>
    </message>
    <message>
        <source>category.braveCache.what</source>
        <translation>Web pages, compiled scripts and graphics, service workers&apos; caches, downloaded components and crash reports Brave keeps.</translation>
    </message>
    <message>
        <source>category.braveCache.effect</source>
        <translation>Moved to the Trash. Sites load a little slower at first; your profile, bookmarks, passwords and what sites stored are kept. Left alone while Brave runs.</translation>
    </message>
    <message>
        <source>category.electronAppCaches.title</source>
        <translation>Slack, Discord and VS Code Caches</translation>
    </message>
    <message>
        <source>category.electronAppCaches.what</source>
        <translation>Web content and compiled code these apps keep in their settings folders, and VS Code&apos;s downloaded extensions, logs and crash reports.</translation>
    </message>
    <message>
        <source>category.electronAppCaches.effect</source>
        <translation>Moved to the Trash. The apps download and build it again; sign-ins and settings are kept. Left alone while any of them runs.</translation>
    </message>
    <message>
        <source>category.graphicsCaches.title</source>
        <translation>Graphics and Font Caches</translation>
    </message>
    <message>
        <source>category.graphicsCaches.what</source>
        <translation>Compiled graphics shaders and font lists the desktop keeps to start apps faster.</translation>
    </message>
    <message>
        <source>category.graphicsCaches.effect</source>
        <translation>Moved to the Trash. They are built again, so the next start of some apps is slower.</translation>
    </message>
    <message>
        <source>category.developerCaches.title</source>
        <translation>Developer Caches</translation>
    </message>
    <message>
        <source>category.developerCaches.what</source>
        <translation>Downloads and build results kept by pip, uv, Poetry, pipx, pre-commit, pyenv, Cargo, rustup, Go, ccache, sccache, kubectl and Coursier.</translation>
    </message>
    <message>
        <source>category.developerCaches.effect</source>
        <translation>Moved to the Trash. The tools download or build them again when they need them. Left alone while one of these tools runs.</translation>
    </message>
    <message>
        <source>category.gradleCaches.title</source>
        <translation>Java Build Tool Caches</translation>
    </message>
    <message>
        <source>category.gradleCaches.what</source>
        <translation>Dependencies, build outputs, daemon logs and downloads that Gradle, the Maven wrapper, sbt and Ivy keep.</translation>
    </message>
    <message>
        <source>category.gradleCaches.effect</source>
        <translation>Moved to the Trash. The tools download them again, so the next build takes longer; artifacts you published locally are kept. Left alone while Java programs, such as the Gradle daemon, or sbt run.</translation>
    </message>
    <message>
        <source>category.mavenRepository.title</source>
        <translation>Maven Repository</translation>
    </message>
    <message>
        <source>category.mavenRepository.what</source>
        <translation>Libraries Maven downloaded, and those you installed there yourself with mvn install.</translation>
    </message>
    <message>
        <source>category.mavenRepository.effect</source>
        <translation>Moved to the Trash. Maven downloads public libraries again, but what you installed yourself cannot be downloaded, so check the list first.</translation>
    </message>
    <message>
        <source>category.modelCaches.title</source>
        <translation>Machine Learning Models</translation>
    </message>
    <message>
        <source>category.modelCaches.what</source>
        <translation>Models and data sets that Hugging Face and PyTorch downloaded.</translation>
    </message>
    <message>
        <source>category.modelCaches.effect</source>
        <translation>Moved to the Trash. They are often large and slow to download again, and some may no longer be available, so keep the ones you use.</translation>
    </message>
    <message>
        <source>category.otherCaches.title</source>
        <translation>Other App Caches</translation>
    </message>
    <message>
        <source>category.otherCaches.what</source>
        <translation>Other folders that apps and tools keep in the .cache folder of your home folder.</translation>
    </message>
    <message>
        <source>category.otherCaches.effect</source>
        <translation>Moved to the Trash. Most apps rebuild them, but some keep sign-ins or downloads there, so check the list first. Caches of running apps are left alone.</translation>
    </message>
    <message>
        <source>category.sessionLogs.title</source>
        <translation>Display Server Logs</translation>
    </message>
    <message>
        <source>category.sessionLogs.what</source>
        <translation>Records of activity and errors that the X display server and your X session write.</translation>
    </message>
    <message>
        <source>category.sessionLogs.effect</source>
        <translation>Moved to the Trash. Only past records are gone. Left alone while the display server runs.</translation>
    </message>
    <message>
        <source>category.removedAppData.title</source>
        <translation>Leftovers of Removed Apps</translation>
    </message>
    <message>
        <source>category.removedAppData.what</source>
        <translation>Settings and data folders in .config, .local/share and .local/state of your home folder, and data of Flatpak apps, that no installed app, command or running program uses. Folders changed in the last 30 days are left alone.</translation>
    </message>
    <message>
        <source>category.removedAppData.effect</source>
        <translation>Moved to the Trash. If you install one of these apps again, it starts without its old settings and data, so check each folder first.</translation>
    </message>
    <message>
        <source>category.downloadedInstallers.title</source>
        <translation>Installers</translation>
    </message>
    <message>
        <source>category.downloadedInstallers.what</source>
        <translation>Installer packages and disk images (DEB, RPM, RUN, ISO, IMG, EXE, MSI) and unfinished downloads (PART, CRDOWNLOAD) in Downloads and on the Desktop. AppImages are apps and are left alone.</translation>
    </message>
    <message>
        <source>category.downloadedInstallers.effect</source>
        <translation>Moved to the Trash. Software you already installed keeps working; to install it again, download its installer again.</translation>
    </message>
    <message>
        <source>category.largeUserFiles.title</source>
        <translation>Large Files</translation>
    </message>
    <message>
        <source>category.largeUserFiles.what</source>
        <translation>Files of 500 MB or more in Documents, Downloads, Desktop and Videos.</translation>
    </message>
    <message>
        <source>category.largeUserFiles.effect</source>
        <translation>Moved to the Trash. These are your own files and nothing recreates them, so check each one.</translation>
    </message>
    <message>
        <source>program.firefox</source>
        <translation>Firefox</translation>
    </message>
    <message>
        <source>program.firefox-esr</source>
        <translation>Firefox</translation>
    </message>
    <message>
        <source>program.firefox-bin</source>
        <translation>Firefox</translation>
    </message>
    <message>
        <source>program.chromium</source>
        <translation>Chromium</translation>
    </message>
    <message>
        <source>program.chromium-browse</source>
        <translation>Chromium</translation>
    </message>
    <message>
        <source>program.chrome</source>
        <translation>Chrome</translation>
    </message>
    <message>
        <source>program.google-chrome</source>
        <translation>Chrome</translation>
    </message>
    <message>
        <source>program.brave</source>
        <translation>Brave</translation>
    </message>
    <message>
        <source>program.brave-browser</source>
        <translation>Brave</translation>
    </message>
    <message>
        <source>program.slack</source>
        <translation>Slack</translation>
    </message>
    <message>
        <source>program.discord</source>
        <translation>Discord</translation>
    </message>
    <message>
        <source>program.code</source>
        <translation>VS Code</translation>
    </message>
    <message>
        <source>program.pip</source>
        <translation>pip</translation>
    </message>
    <message>
        <source>program.pip3</source>
        <translation>pip</translation>
    </message>
    <message>
        <source>program.npm</source>
        <translation>npm</translation>
    </message>
    <message>
        <source>program.yarn</source>
        <translation>Yarn</translation>
    </message>
    <message>
        <source>program.cargo</source>
        <translation>Cargo</translation>
    </message>
    <message>
        <source>program.go</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>program.java</source>
        <translation>Java</translation>
    </message>
    <message>
        <source>program.gradle</source>
        <translation>Gradle</translation>
    </message>
    <message>
        <source>program.mvn</source>
        <translation>Maven</translation>
    </message>
    <message>
        <source>program.xorg</source>
        <translation>the X server</translation>
    </message>
    <message>
        <source>Left alone while %1 runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left alone while %1 run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted %1 for good; %2 freed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted part of %1; %2 freed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted %1 for good and part of %2 more; %3 freed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>on another file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>moved out of the Trash while it was being deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file or folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files and folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to delete: nothing that %1 moved to the Trash is still there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2; the rest was moved out of the Trash while it was being deleted, and kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2; the rest is still in the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Partly deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put back %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Came back incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>part of it had been deleted for good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not put back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linux didn&apos;t allow this: the item or its folder is locked (immutable or append-only).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linux didn&apos;t allow this: it belongs to another user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linux didn&apos;t allow this: the file system is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linux didn&apos;t allow this. Check who owns the item and its folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Mac is already tidy!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped to keep your Mac safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This location is protected to keep your Mac safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free up space on your Mac safely, in a few clicks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your files never leave your Mac.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app and the files it left behind on your Mac.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 follows your Mac&apos;s language. To choose another language for this app only, open System Settings › General › Language &amp; Region › Applications.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS didn&apos;t allow this. Giving Full Disk Access may help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your computer is already tidy!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped to keep your computer safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This location is protected to keep your computer safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free up space on your computer safely, in a few clicks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your files never leave your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app and the files it left behind on your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 follows the language of your desktop session (LANGUAGE, LC_MESSAGES or LANG).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password request was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 isn&apos;t allowed to use Finder. Allow it in System Settings › Privacy &amp; Security › Automation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item couldn&apos;t be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items couldn&apos;t be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file manager answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is in the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item stayed in the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items stayed in the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item couldn&apos;t be put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items couldn&apos;t be put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item came back incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items came back incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item (%2) is still in the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items (%2) are still in the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 item couldn&apos;t be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 items couldn&apos;t be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cleaning up…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for another cleanup to finish… This one goes on as soon as it is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finishing the cleanup and recording it. %1 quits as soon as it is done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop to see what can be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is removed until you confirm.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS protects this app data. Removing it needs Full Disk Access; its real size may also be larger.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found by name only. Check that it belongs to this app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstalled with Flatpak, not moved to the Trash. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also used by another copy: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apps that come with macOS can&apos;t be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To remove %1, drag it to the Trash in Finder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only apps in the Applications folder can be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installed by the system&apos;s package manager.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Flatpak installed for all users.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installed as a snap.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installed for all users.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 To remove it, run: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files and folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove these items?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Everything goes to the Trash first, so you can undo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move %1 to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit open apps?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These apps will be quit before they are moved to the Trash: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit and Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove an app or a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag it into this window. For apps, the files they left behind are found too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant Access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limited mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some folders can&apos;t be checked without Full Disk Access.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning only looks. Nothing is removed without your approval.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing can be scanned or removed until %1 is started with a home folder it can use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing can be scanned until it is repaired; installing %1 again puts back the catalogue it came with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files cleaned up earlier still take up space until they are removed from the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is waiting in the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete these items permanently?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only files that %1 moved to the Trash are removed. Other files in the Trash stay. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Permanently</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds files you no longer need.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow access to your files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To check folders like Mail and the Trash, macOS asks you to give %1 “Full Disk Access”. The app only measures file sizes and never sends anything off your Mac.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click “Open System Settings” below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on the switch next to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Come back here. If macOS asks, reopen the app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access granted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue without access</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected items will be moved to the Trash, so you can still restore them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean up %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check before cleaning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More ways to save space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can free up %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found %1 in total. Recommended items are already selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean Up %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders That Could Not Be Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scan could not look inside these folders, so what they hold is not in the results. They were left as they are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 more are not listed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 folder could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 folders could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the folders that could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from Trash Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available now: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put back what stayed in the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete for good what is left in the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored 1 item to its original place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored %1 items to their original place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing could be removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All done!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Partly done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of space freed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was moved to the Trash. The space comes back once these items are removed from the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was uninstalled with Flatpak. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be uninstalled: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the items cleaned up just now are removed from the Trash. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Items to Remove…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your disk is almost full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 available. Open %2 to free up space.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show icon in the menu bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show free space next to the icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu Bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop has no tray, so the icon can&apos;t be shown. %1 keeps running in its window and warns you with a notification when the disk is almost full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the welcome guide again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 available on the disk of your home folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 available on “%2”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use macOS Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Linux Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The macOS layout applies from the next start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Until %1 starts again, this home is read as a Linux home.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This looks like a macOS home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It has a Library folder and no XDG folders. %1 reads it as a Linux home; the macOS layout looks in ~/Library and uses ~/.Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In use: the %1 layout.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--layout chose it when %1 started; without it, the choice above applies.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your choice applies when %1 starts again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home Layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linux (XDG folders, the desktop&apos;s Trash)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS (~/Library, ~/.Trash)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program itself stays: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program.uv</source>
        <translation>uv</translation>
    </message>
    <message>
        <source>program.poetry</source>
        <translation>Poetry</translation>
    </message>
    <message>
        <source>program.sccache</source>
        <translation>sccache</translation>
    </message>
    <message>
        <source>category.javascriptCaches.title</source>
        <translation>JavaScript Tool Caches</translation>
    </message>
    <message>
        <source>category.javascriptCaches.what</source>
        <translation>Downloads and build results kept by Yarn, pnpm (its store too), Bun, nvm, Deno, node-gyp, TypeScript, Electron and browser test tools.</translation>
    </message>
    <message>
        <source>category.javascriptCaches.effect</source>
        <translation>Moved to the Trash. The tools download or build them again when they need them. Left alone while one of these tools runs.</translation>
    </message>
    <message>
        <source>program.pnpm</source>
        <translation>pnpm</translation>
    </message>
    <message>
        <source>program.deno</source>
        <translation>Deno</translation>
    </message>
    <message>
        <source>category.ideCaches.title</source>
        <translation>IDE Caches</translation>
    </message>
    <message>
        <source>category.ideCaches.what</source>
        <translation>Indexes and caches of JetBrains IDEs, Android Studio and the C++ extension of VS Code.</translation>
    </message>
    <message>
        <source>category.ideCaches.effect</source>
        <translation>Moved to the Trash. The IDE indexes your projects again at its next start; settings and projects are kept. Left alone while an IDE or a Java program runs.</translation>
    </message>
    <message>
        <source>program.idea</source>
        <translation>IntelliJ IDEA</translation>
    </message>
    <message>
        <source>program.pycharm</source>
        <translation>PyCharm</translation>
    </message>
    <message>
        <source>program.clion</source>
        <translation>CLion</translation>
    </message>
    <message>
        <source>program.goland</source>
        <translation>GoLand</translation>
    </message>
    <message>
        <source>program.webstorm</source>
        <translation>WebStorm</translation>
    </message>
    <message>
        <source>program.rider</source>
        <translation>Rider</translation>
    </message>
    <message>
        <source>program.phpstorm</source>
        <translation>PhpStorm</translation>
    </message>
    <message>
        <source>program.rubymine</source>
        <translation>RubyMine</translation>
    </message>
    <message>
        <source>program.datagrip</source>
        <translation>DataGrip</translation>
    </message>
    <message>
        <source>program.studio</source>
        <translation>Android Studio</translation>
    </message>
    <message>
        <source>category.desktopAppCaches.title</source>
        <translation>Desktop App Caches</translation>
    </message>
    <message>
        <source>category.desktopAppCaches.what</source>
        <translation>Caches of Spotify and Thunderbird, Wine&apos;s and winetricks&apos; downloads, and what Plasma, GNOME&apos;s search and GNOME Software keep to start faster.</translation>
    </message>
    <message>
        <source>category.desktopAppCaches.effect</source>
        <translation>Moved to the Trash. The apps fetch or build them again; Spotify&apos;s offline songs and your mail are not among them. Left alone while Spotify or Thunderbird runs.</translation>
    </message>
    <message>
        <source>program.spotify</source>
        <translation>Spotify</translation>
    </message>
    <message>
        <source>program.thunderbird</source>
        <translation>Thunderbird</translation>
    </message>
    <message>
        <source>program.rustup</source>
        <translation>rustup</translation>
    </message>
    <message>
        <source>program.bun</source>
        <translation>Bun</translation>
    </message>
    <message>
        <source>program.sbt</source>
        <translation>sbt</translation>
    </message>
    <message>
        <source>category.steamCaches.title</source>
        <translation>Steam Caches</translation>
    </message>
    <message>
        <source>category.steamCaches.what</source>
        <translation>Compiled shaders of games, unfinished updates, the store&apos;s and library&apos;s web caches and artwork, download manifests, logs, crash dumps and client updates Steam keeps.</translation>
    </message>
    <message>
        <source>category.steamCaches.effect</source>
        <translation>Moved to the Trash. Steam downloads or builds them again, so games may stutter briefly while shaders compile; games, saves and settings are kept. Left alone while Steam runs.</translation>
    </message>
    <message>
        <source>program.steam</source>
        <translation>Steam</translation>
    </message>
    <message>
        <source>category.steamGames.title</source>
        <translation>Steam Games</translation>
    </message>
    <message>
        <source>category.steamGames.what</source>
        <translation>Games installed through Steam, games being downloaded and the mods of the Steam Workshop, each in its own folder.</translation>
    </message>
    <message>
        <source>category.steamGames.effect</source>
        <translation>Moved to the Trash. Steam downloads a game again when you install it; saves kept in Steam Cloud or your home stay, but some games keep saves or settings beside the game. Left alone while Steam runs.</translation>
    </message>
    <message>
        <source>category.toolchains.title</source>
        <translation>Toolchains and SDKs</translation>
    </message>
    <message>
        <source>category.toolchains.what</source>
        <translation>Versions of Rust, Python, Node.js and Java installed by rustup, pyenv, nvm, Gradle and uv, the Android SDK&apos;s parts and the emulator&apos;s phones.</translation>
    </message>
    <message>
        <source>category.toolchains.effect</source>
        <translation>Moved to the Trash. The tools download a version again when a project asks for it, but the one you use by default stops working until then, and an emulated phone loses what was on it. Left alone while rustup, Cargo, pyenv, Java or Android Studio runs.</translation>
    </message>
    <message>
        <source>program.pyenv</source>
        <translation>pyenv</translation>
    </message>
    <message>
        <source>category.searchIndex.title</source>
        <translation>File Search Index</translation>
    </message>
    <message>
        <source>category.searchIndex.what</source>
        <translation>The index KDE&apos;s file search (Baloo) keeps of your files.</translation>
    </message>
    <message>
        <source>category.searchIndex.effect</source>
        <translation>Moved to the Trash. The desktop indexes your files again, which takes a while; your files are not touched. Left alone while the file indexer runs.</translation>
    </message>
    <message>
        <source>program.baloo_file</source>
        <translation>the file indexer</translation>
    </message>
    <message>
        <source>category.npmCache.title</source>
        <translation>npm Cache</translation>
    </message>
    <message>
        <source>category.npmCache.what</source>
        <translation>The packages npm and npx downloaded, and npm&apos;s logs.</translation>
    </message>
    <message>
        <source>category.npmCache.effect</source>
        <translation>Moved to the Trash. npm downloads packages again when a project installs them. Left alone while npm runs.</translation>
    </message>
    <message>
        <source>category.flatpakAppCaches.title</source>
        <translation>Flatpak App Caches</translation>
    </message>
    <message>
        <source>category.flatpakAppCaches.what</source>
        <translation>Each Flatpak app&apos;s cache folder, the web, script and graphics caches of the Electron apps among them, Telegram&apos;s media caches and the Steam Flatpak&apos;s shader, web and download caches, in ~/.var/app.</translation>
    </message>
    <message>
        <source>category.flatpakAppCaches.effect</source>
        <translation>Moved to the Trash. Each app fetches or builds them again; its settings, logins, saves and data are kept. The caches of a Flatpak app that runs are left alone.</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete %1 permanently?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items that are already in the Trash will be deleted permanently. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 will be moved to the Trash, so you can still restore it. %2 already in the Trash will be deleted permanently.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show icon in the tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found %1 in total.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose apps, files or folders to remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>tidemark::AppModel</name>
    <message>
        <source>The home folder %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The home folder %1 is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The home folder %1 is a symbolic link, not a real folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The home folder %1 is the root of the disk, not a user&apos;s home folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOME is not set and the password database names no home folder for this user; give one with --home.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The catalogue %1 is not valid: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
