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
        <translation>Web pages, compiled scripts and graphics Chromium keeps to load sites faster.</translation>
    </message>
    <message>
        <source>category.chromiumCache.effect</source>
        <translation>Moved to the Trash. Sites load a little slower at first; your profile, bookmarks and passwords are kept. Left alone while Chromium runs.</translation>
    </message>
    <message>
        <source>category.chromeCache.title</source>
        <translation>Google Chrome Cache</translation>
    </message>
    <message>
        <source>category.chromeCache.what</source>
        <translation>Web pages, compiled scripts and graphics Google Chrome keeps to load sites faster.</translation>
    </message>
    <message>
        <source>category.chromeCache.effect</source>
        <translation>Moved to the Trash. Sites load a little slower at first; your profile, bookmarks and passwords are kept. Left alone while Chrome runs.</translation>
    </message>
    <message>
        <source>category.braveCache.title</source>
        <translation>Brave Cache</translation>
    </message>
    <message>
        <source>category.braveCache.what</source>
        <translation>Web pages, compiled scripts and graphics Brave keeps to load sites faster.</translation>
    </message>
    <message>
        <source>category.braveCache.effect</source>
        <translation>Moved to the Trash. Sites load a little slower at first; your profile, bookmarks and passwords are kept. Left alone while Brave runs.</translation>
    </message>
    <message>
        <source>category.electronAppCaches.title</source>
        <translation>Slack, Discord and VS Code Caches</translation>
    </message>
    <message>
        <source>category.electronAppCaches.what</source>
        <translation>Web content and compiled code these apps keep in their settings folders.</translation>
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
        <translation>Downloads and build results kept by pip, npm, Yarn, Cargo, Go and browser test tools.</translation>
    </message>
    <message>
        <source>category.developerCaches.effect</source>
        <translation>Moved to the Trash. The tools download or build them again when they need them. Left alone while one of these tools runs.</translation>
    </message>
    <message>
        <source>category.gradleCaches.title</source>
        <translation>Gradle Caches</translation>
    </message>
    <message>
        <source>category.gradleCaches.what</source>
        <translation>Dependencies, build outputs and wrapper downloads that Gradle keeps.</translation>
    </message>
    <message>
        <source>category.gradleCaches.effect</source>
        <translation>Moved to the Trash. Gradle downloads them again, so the next build takes longer. Left alone while Java programs, such as the Gradle daemon, run.</translation>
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
        <translation>Installer packages and disk images (DEB, RPM, RUN, ISO, IMG) in Downloads and on the Desktop. AppImages are apps and are left alone.</translation>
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
</context>
</TS>
