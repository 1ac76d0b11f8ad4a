<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<!--
     German. Same keys as lumeno_en.ts; desktop-specific messages carry the desktop in
     <comment>.
-->
<context>
    <name>Lumeno</name>
    <message>
        <source>Move Lumeno to Applications</source>
        <translation>Lumeno ist nicht installiert</translation>
    </message>
    <message>
        <source>Brightness Control Unavailable</source>
        <translation>Helligkeitssteuerung nicht verfügbar</translation>
    </message>
    <message>
        <source>Accessibility Permission Needed</source>
        <translation>Tastaturzugriff erforderlich</translation>
    </message>
    <message>
        <source>Brightness Keys Not Ready</source>
        <translation>Helligkeitstasten nicht bereit</translation>
    </message>
    <message>
        <source>Checking Displays…</source>
        <translation>Bildschirme werden geprüft…</translation>
    </message>
    <message>
        <source>Ready to Sync Brightness</source>
        <translation>Helligkeitsabgleich bereit</translation>
    </message>
    <message>
        <source>No Supported Display Available</source>
        <translation>Kein unterstützter Bildschirm verfügbar</translation>
    </message>
    <message>
        <source>Check Setup…</source>
        <translation>Einrichtung prüfen…</translation>
    </message>
    <message>
        <source>About Lumeno</source>
        <translation>Über Lumeno</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Updates suchen…</translation>
    </message>
    <message>
        <source>Quit Lumeno</source>
        <translation>Lumeno beenden</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Open at Login (Approval Required)</source>
        <translation>Bei der Anmeldung starten (Bestätigung erforderlich)</translation>
    </message>
    <message>
        <source>Open Lumeno at Login?</source>
        <translation>Lumeno bei der Anmeldung starten?</translation>
    </message>
    <message>
        <source>Lumeno will open automatically when you log in to your Mac.</source>
        <translation>Lumeno startet automatisch, wenn Sie sich anmelden.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Unable to Change Login Settings</source>
        <translation>Autostart-Einstellung konnte nicht geändert werden</translation>
    </message>
    <message>
        <source>Keep Lumeno in your Applications folder and try again. You can also check Login Items in System Settings.</source>
        <translation>Stellen Sie sicher, dass Ihr Autostart-Ordner (%{autostartFolder}) beschreibbar ist, und versuchen Sie es erneut. Sie können auch die Autostart-Programme in den Einstellungen Ihrer Arbeitsumgebung prüfen.</translation>
    </message>
    <message>
        <source>Open Login Items Settings</source>
        <translation>Autostart-Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Licenses</source>
        <translation>Lizenzen</translation>
    </message>
    <message>
        <source>Lumeno Setup</source>
        <translation>Lumeno-Einrichtung</translation>
    </message>
    <message>
        <source>Set Up Lumeno</source>
        <translation>Lumeno einrichten</translation>
    </message>
    <message>
        <source>Installed in Applications</source>
        <translation>Lumeno ist installiert</translation>
    </message>
    <message>
        <source>Install Lumeno</source>
        <translation>Lumeno installieren</translation>
    </message>
    <message>
        <source>Keep Lumeno in Applications.</source>
        <translation>Lassen Sie Lumeno an seinem Installationsort.</translation>
    </message>
    <message>
        <source>Move Lumeno to Applications, then quit and reopen it.</source>
        <translation>Installieren Sie Lumeno in einen Programmordner wie ~/.local/bin oder /usr/local/bin, beenden Sie es und öffnen Sie es erneut.</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Im Dateimanager zeigen</translation>
    </message>
    <message>
        <source>Allow Accessibility Access</source>
        <translation>Tastaturzugriff erlauben</translation>
    </message>
    <message>
        <source>Accessibility Access Allowed</source>
        <translation>Tastaturzugriff erlaubt</translation>
    </message>
    <message>
        <source>Allow access to control display brightness with your keyboard.</source>
        <translation>Erlauben Sie den Zugriff, um die Bildschirmhelligkeit mit der Tastatur zu steuern.</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Tastatureinstellungen öffnen</translation>
    </message>
    <message>
        <source>Permission Help</source>
        <translation>Hilfe zur Tastatur</translation>
    </message>
    <message>
        <source>Hide Help</source>
        <translation>Hilfe ausblenden</translation>
    </message>
    <message>
        <source>Remove Lumeno from the permission list. Add it again from Applications, then turn it on.</source>
        <translation>Stellen Sie sicher, dass kein anderes Programm die Helligkeitstasten verwendet: Sehen Sie in den Tastenkürzel- und Energieeinstellungen Ihrer Arbeitsumgebung nach und klicken Sie dann auf „Erneut prüfen“.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Press a brightness key to adjust your displays. Lumeno runs in the menu bar.</source>
        <translation>Drücken Sie eine Helligkeitstaste, um Ihre Bildschirme anzupassen. Lumeno läuft im Infobereich der Leiste.</translation>
    </message>
    <message>
        <source>Brightness control isn’t available. Check for updates from the menu bar.</source>
        <translation>Die Helligkeitssteuerung ist nicht verfügbar. Suchen Sie über das Menü von Lumeno im Infobereich nach Updates.</translation>
    </message>
    <message>
        <source>Waiting for Permission</source>
        <translation>Warten auf Tastaturzugriff</translation>
    </message>
    <message>
        <source>Turn on Lumeno in System Settings.</source>
        <translation>Bestätigen Sie Lumenos Helligkeitskürzel, wenn Ihre Arbeitsumgebung danach fragt, oder belegen Sie die Helligkeitstasten in den Tastenkürzel-Einstellungen Ihrer Arbeitsumgebung mit „lumeno step up“ und „lumeno step down“.</translation>
    </message>
    <message>
        <source>Checking connected displays…</source>
        <translation>Angeschlossene Bildschirme werden geprüft…</translation>
    </message>
    <message>
        <source>Connect and wake a supported display, then click Check Again.</source>
        <translation>Schließen Sie einen unterstützten Bildschirm an und wecken Sie ihn auf, klicken Sie dann auf „Erneut prüfen“.</translation>
    </message>
    <message>
        <source>What Lumeno found:</source>
        <translation>Was Lumeno vorgefunden hat:</translation>
    </message>
    <message>
        <source>Quit and reopen Lumeno. If needed, follow Permission Help below.</source>
        <translation>Ein anderes Programm verwendet die Helligkeitstasten. Schalten Sie dessen Helligkeitskürzel in den Tastatur- oder Energieeinstellungen Ihrer Arbeitsumgebung aus und klicken Sie dann auf „Erneut prüfen“.</translation>
    </message>
    <message>
        <source>The update server could not be reached. Check that this computer is online.</source>
        <translation>Der Update-Server ist nicht erreichbar. Prüfen Sie, ob dieser Computer online ist.</translation>
    </message>
    <message>
        <source>The update server’s certificate was refused, so its answer cannot be trusted.</source>
        <translation>Das Zertifikat des Update-Servers wurde abgelehnt, daher ist seiner Antwort nicht zu trauen.</translation>
    </message>
    <message>
        <source>The update server answered with an error (HTTP status %1).</source>
        <translation>Der Update-Server hat mit einem Fehler geantwortet (HTTP-Status %1).</translation>
    </message>
    <message>
        <source>The update server sent Lumeno to an address that is not secure.</source>
        <translation>Der Update-Server hat Lumeno an eine unsichere Adresse verwiesen.</translation>
    </message>
    <message>
        <source>The update server redirected Lumeno too many times.</source>
        <translation>Der Update-Server hat Lumeno zu oft weitergeleitet.</translation>
    </message>
    <message>
        <source>The update server sent far more than an update feed.</source>
        <translation>Der Update-Server hat weit mehr als einen Update-Feed gesendet.</translation>
    </message>
    <message>
        <source>The update server did not answer in time.</source>
        <translation>Der Update-Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The update check failed: %1</source>
        <translation>Die Suche nach Updates ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The update server’s answer is not an update feed.</source>
        <translation>Die Antwort des Update-Servers ist kein Update-Feed.</translation>
    </message>
    <message>
        <source>Lumeno could not check for updates.</source>
        <translation>Lumeno konnte nicht nach Updates suchen.</translation>
    </message>
    <message>
        <source>You’re up to date.</source>
        <translation>Lumeno ist auf dem neuesten Stand.</translation>
    </message>
    <message>
        <source>Lumeno %1 is the newest version available.</source>
        <translation>Lumeno %1 ist die neueste verfügbare Version.</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <source>Checking for Updates…</source>
        <translation>Suche nach Updates…</translation>
    </message>
    <message>
        <source>A new version of Lumeno is available.</source>
        <translation>Eine neue Version von Lumeno ist verfügbar.</translation>
    </message>
    <message>
        <source>Lumeno %1 is out. You have version %2.</source>
        <translation>Lumeno %1 ist erschienen. Sie haben Version %2.</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Versionshinweise</translation>
    </message>
    <message>
        <source>Download…</source>
        <translation>Herunterladen…</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Später erinnern</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts in the dialog that your desktop shows. If it shows none, bind the brightness keys to “lumeno step up” and “lumeno step down” in its keyboard settings.</source>
        <translation>Klicken Sie auf „Tastatureinstellungen öffnen“ und bestätigen Sie Lumenos Helligkeitskürzel in dem Dialog, den Ihre Arbeitsumgebung zeigt. Zeigt sie keinen, belegen Sie die Helligkeitstasten in ihren Tastatureinstellungen mit „lumeno step up“ und „lumeno step down“.</translation>
    </message>
    <message>
        <source>Approve Lumeno’s brightness shortcuts in the dialog that your desktop shows.</source>
        <translation>Bestätigen Sie Lumenos Helligkeitskürzel in dem Dialog, den Ihre Arbeitsumgebung zeigt.</translation>
    </message>
    <message>
        <source>You declined Lumeno’s brightness shortcuts. To use the brightness keys with Lumeno, click “Open Keyboard Settings” and approve them.</source>
        <translation>Sie haben Lumenos Helligkeitskürzel abgelehnt. Um die Helligkeitstasten mit Lumeno zu nutzen, klicken Sie auf „Tastatureinstellungen öffnen“ und bestätigen Sie sie.</translation>
    </message>
    <message>
        <source>The desktop portal could not bind Lumeno’s brightness shortcuts. Click “Open Keyboard Settings” to try again, or bind the brightness keys to “lumeno step up” and “lumeno step down” in your desktop’s keyboard settings.</source>
        <translation>Das Desktop-Portal konnte Lumenos Helligkeitskürzel nicht zuweisen. Klicken Sie auf „Tastatureinstellungen öffnen“, um es erneut zu versuchen, oder belegen Sie die Helligkeitstasten in den Tastatureinstellungen Ihrer Arbeitsumgebung mit „lumeno step up“ und „lumeno step down“.</translation>
    </message>
    <message>
        <source>Your desktop approved Lumeno’s brightness shortcuts but kept the brightness keys for itself. Follow Keyboard Help below.</source>
        <translation>Ihre Arbeitsumgebung hat Lumenos Helligkeitskürzel bestätigt, die Helligkeitstasten aber für sich behalten. Folgen Sie der „Hilfe zur Tastatur“ unten.</translation>
    </message>
    <message>
        <source>Your desktop registered Lumeno’s brightness shortcuts but gave them no key. Click “Open Keyboard Settings”, find Lumeno’s two brightness shortcuts and assign the brightness keys to them.</source>
        <translation>Ihre Arbeitsumgebung hat Lumenos Helligkeitskürzel eingetragen, ihnen aber keine Taste zugewiesen. Klicken Sie auf „Tastatureinstellungen öffnen“, suchen Sie Lumenos zwei Helligkeitskürzel und weisen Sie ihnen die Helligkeitstasten zu.</translation>
    </message>
    <message>
        <source>Your desktop offers no global shortcuts to programs. Bind the brightness keys to “lumeno step up” and “lumeno step down” in its keyboard settings, for example in sway: bindsym XF86MonBrightnessUp exec lumeno step up</source>
        <translation>Ihre Arbeitsumgebung bietet Programmen keine globalen Tastenkürzel an. Belegen Sie die Helligkeitstasten in ihren Tastatureinstellungen mit „lumeno step up“ und „lumeno step down“, zum Beispiel in sway: bindsym XF86MonBrightnessUp exec lumeno step up</translation>
    </message>
    <message>
        <source>If your desktop keeps its own binding of the brightness keys, remove it in its keyboard shortcut settings, then click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts.</source>
        <translation>Falls Ihre Arbeitsumgebung die Helligkeitstasten selbst belegt, entfernen Sie diese Belegung in ihren Tastenkürzel-Einstellungen. Klicken Sie dann auf „Tastatureinstellungen öffnen“ und bestätigen Sie Lumenos Helligkeitskürzel.</translation>
    </message>
    <message>
        <source>Increase the brightness of every display</source>
        <translation>Die Helligkeit aller Bildschirme erhöhen</translation>
    </message>
    <message>
        <source>Decrease the brightness of every display</source>
        <translation>Die Helligkeit aller Bildschirme verringern</translation>
    </message>
    <message>
        <source>No tray on this desktop shows Lumeno’s icon, so its menu is here. Launch Lumeno again to bring this window back.</source>
        <translation>Dieser Desktop hat keinen Infobereich für das Symbol von Lumeno, daher ist sein Menü hier. Starten Sie Lumeno erneut, um dieses Fenster wieder zu öffnen.</translation>
    </message>
    <message>
        <source>No tray on this desktop shows Lumeno’s icon, so its menu is here. Launch Lumeno again to bring this window back.</source>
        <comment>GNOME</comment>
        <translation>GNOME zeigt das Symbol von Lumeno in der oberen Leiste, sobald die Erweiterung AppIndicator eingeschaltet ist (Debian-Paket gnome-shell-extension-appindicator). Bis dahin ist das Menü von Lumeno hier: Starten Sie Lumeno erneut, um dieses Fenster wieder zu öffnen.</translation>
    </message>
    <message>
        <source>Couldn’t Open the Address</source>
        <translation>Adresse konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>No application on this desktop opens it. Copy the address to open it elsewhere:</source>
        <translation>Kein Programm auf diesem Desktop öffnet sie. Kopieren Sie die Adresse, um sie anderswo zu öffnen:</translation>
    </message>
    <message>
        <source>Couldn’t Open the Location</source>
        <translation>Ort konnte nicht geöffnet werden</translation>
    </message>
    <message>
        <source>No application on this desktop opens it. Copy the path to open it yourself:</source>
        <translation>Kein Programm auf diesem Desktop öffnet ihn. Kopieren Sie den Pfad, um ihn selbst zu öffnen:</translation>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
        <source>Add these lines to sway’s configuration (~/.config/sway/config), then run “swaymsg reload”:</source>
        <translation>Fügen Sie diese Zeilen in die Konfiguration von sway ein (~/.config/sway/config) und führen Sie dann „swaymsg reload“ aus:</translation>
    </message>
    <message>
        <source>Copy Lines</source>
        <translation>Zeilen kopieren</translation>
    </message>
    <message>
        <source>Use Brightness Keys with Lumeno</source>
        <translation>Helligkeitstasten mit Lumeno verwenden</translation>
    </message>
    <message>
        <source>Give Brightness Keys Back</source>
        <translation>Helligkeitstasten zurückgeben</translation>
    </message>
    <message>
        <source>Use Brightness Keys with Lumeno?</source>
        <translation>Helligkeitstasten mit Lumeno verwenden?</translation>
    </message>
    <message>
        <source>Lumeno will change these settings of %1 with the desktop’s own settings tool:</source>
        <translation>Lumeno ändert diese Einstellungen von %1 mit dem Einstellungswerkzeug der Arbeitsumgebung:</translation>
    </message>
    <message>
        <source>To undo it, click “Give Brightness Keys Back” in Lumeno’s setup window, or run “lumeno keys give-back” in a terminal.</source>
        <translation>Zum Rückgängigmachen klicken Sie im Einrichtungsfenster von Lumeno auf „Helligkeitstasten zurückgeben“ oder führen Sie im Terminal „lumeno keys give-back“ aus.</translation>
    </message>
    <message>
        <source>The Brightness Keys Were Not Changed</source>
        <translation>Die Helligkeitstasten wurden nicht geändert</translation>
    </message>
    <message>
        <source>Lumeno could not change the desktop’s setting and put back what it had changed. Make sure you are logged in to the desktop’s own session, then try again.</source>
        <translation>Lumeno konnte die Einstellung der Arbeitsumgebung nicht ändern und hat zurückgesetzt, was es geändert hatte. Stellen Sie sicher, dass Sie in der Sitzung dieser Arbeitsumgebung angemeldet sind, und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Some Settings Could Not Be Put Back</source>
        <translation>Einige Einstellungen konnten nicht zurückgesetzt werden</translation>
    </message>
    <message>
        <source>Lumeno keeps what it still has to put back. Click “Give Brightness Keys Back” again, or run “lumeno keys give-back” in a terminal.</source>
        <translation>Lumeno merkt sich, was noch zurückzusetzen ist. Klicken Sie erneut auf „Helligkeitstasten zurückgeben“ oder führen Sie im Terminal „lumeno keys give-back“ aus.</translation>
    </message>
    <message>
        <source>GNOME’s media keys</source>
        <translation>die Medientasten von GNOME</translation>
    </message>
    <message>
        <source>Cinnamon’s media keys</source>
        <translation>die Medientasten von Cinnamon</translation>
    </message>
    <message>
        <source>Xfce’s Power Manager</source>
        <translation>die Energieverwaltung von Xfce</translation>
    </message>
    <message>
        <source>Your desktop has no dialog for Lumeno’s shortcuts. Bind the brightness keys to “lumeno step up” and “lumeno step down” in its own keyboard settings; once the first step arrives, Lumeno counts the keys as working.</source>
        <translation>Ihre Arbeitsumgebung hat keinen Dialog für die Tastenkürzel von Lumeno. Belegen Sie die Helligkeitstasten in ihren eigenen Tastatureinstellungen mit „lumeno step up“ und „lumeno step down“; sobald der erste Schritt ankommt, zählt Lumeno die Tasten als funktionierend.</translation>
    </message>
    <message>
        <source>Another program is using the brightness keys, for example xbindkeys or sxhkd. Remove its bindings of the brightness keys, then click Check Again.</source>
        <translation>Ein anderes Programm verwendet die Helligkeitstasten, zum Beispiel xbindkeys oder sxhkd. Entfernen Sie dort die Belegung der Helligkeitstasten und klicken Sie dann auf „Erneut prüfen“.</translation>
    </message>
    <message>
        <source>GNOME’s media keys are using the brightness keys; GNOME’s Settings do not show them. Click “Use Brightness Keys with Lumeno” to turn them off.</source>
        <translation>Die Medientasten von GNOME verwenden die Helligkeitstasten; die Einstellungen von GNOME zeigen sie nicht. Klicken Sie auf „Helligkeitstasten mit Lumeno verwenden“, um sie auszuschalten.</translation>
    </message>
    <message>
        <source>Cinnamon is using the brightness keys. Click “Use Brightness Keys with Lumeno” to turn off its brightness shortcuts.</source>
        <translation>Cinnamon verwendet die Helligkeitstasten. Klicken Sie auf „Helligkeitstasten mit Lumeno verwenden“, um seine Helligkeitskürzel auszuschalten.</translation>
    </message>
    <message>
        <source>KDE’s power management is using the brightness keys. Click “Open Shortcut Settings”, choose Power Management and remove the shortcuts of “Increase Screen Brightness” and “Decrease Screen Brightness”, then click Check Again.</source>
        <translation>Die Energieverwaltung von KDE verwendet die Helligkeitstasten. Klicken Sie auf „Kurzbefehle öffnen“, wählen Sie „Energieverwaltung“ und entfernen Sie die Kurzbefehle von „Bildschirmhelligkeit erhöhen“ und „Bildschirmhelligkeit verringern“; klicken Sie dann auf „Erneut prüfen“.</translation>
    </message>
    <message>
        <source>Xfce’s Power Manager is using the brightness keys. Click “Use Brightness Keys with Lumeno”, or click “Open Power Manager Settings” and on the General tab turn off “Handle display brightness keys”, then click Check Again.</source>
        <translation>Die Energieverwaltung von Xfce verwendet die Helligkeitstasten. Klicken Sie auf „Helligkeitstasten mit Lumeno verwenden“ oder auf „Energieverwaltung öffnen“ und schalten Sie im Reiter „Allgemein“ die Behandlung der Helligkeitstasten aus; klicken Sie dann auf „Erneut prüfen“.</translation>
    </message>
    <message>
        <source>MATE’s Power Manager is using the brightness keys and has no setting to give them up. Click “Open Startup Programs”, turn off “Power Manager”, log out and back in, then click Check Again.</source>
        <translation>Die Energieverwaltung von MATE verwendet die Helligkeitstasten und kann sie nicht abgeben. Klicken Sie auf „Startprogramme öffnen“, schalten Sie „Energieverwaltung“ aus, melden Sie sich ab und wieder an und klicken Sie dann auf „Erneut prüfen“.</translation>
    </message>
    <message>
        <source>Open Shortcut Settings</source>
        <translation>Kurzbefehle öffnen</translation>
    </message>
    <message>
        <source>Open Power Manager Settings</source>
        <translation>Energieverwaltung öffnen</translation>
    </message>
    <message>
        <source>Open Startup Programs</source>
        <translation>Startprogramme öffnen</translation>
    </message>
</context>
</TS>
