<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<!--
     Every text the user sees, keyed by its English wording. This catalog is the base under
     every other language: where a translation differs from its source it words for a Linux
     desktop what the key says in terms of another system. A message with a <comment> naming a
     desktop as in XDG_CURRENT_DESKTOP (GNOME, KDE, XFCE, MATE, X-Cinnamon) is used on that
     desktop instead of the general one.
-->
<context>
    <name>Lumeno</name>
    <message>
        <source>Move Lumeno to Applications</source>
        <translation>Lumeno Is Not Installed</translation>
    </message>
    <message>
        <source>Brightness Control Unavailable</source>
        <translation>Brightness Control Unavailable</translation>
    </message>
    <message>
        <source>Accessibility Permission Needed</source>
        <translation>Keyboard Access Needed</translation>
    </message>
    <message>
        <source>Brightness Keys Not Ready</source>
        <translation>Brightness Keys Not Ready</translation>
    </message>
    <message>
        <source>Checking Displays…</source>
        <translation>Checking Displays…</translation>
    </message>
    <message>
        <source>Ready to Sync Brightness</source>
        <translation>Ready to Sync Brightness</translation>
    </message>
    <message>
        <source>No Supported Display Available</source>
        <translation>No Supported Display Available</translation>
    </message>
    <message>
        <source>Check Setup…</source>
        <translation>Check Setup…</translation>
    </message>
    <message>
        <source>About Lumeno</source>
        <translation>About Lumeno</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>Quit Lumeno</source>
        <translation>Quit Lumeno</translation>
    </message>
    <message>
        <source>Open at Login</source>
        <translation>Start at Login</translation>
    </message>
    <message>
        <source>Open at Login (Approval Required)</source>
        <translation>Start at Login (Approval Required)</translation>
    </message>
    <message>
        <source>Open Lumeno at Login?</source>
        <translation>Start Lumeno at Login?</translation>
    </message>
    <message>
        <source>Lumeno will open automatically when you log in to your Mac.</source>
        <translation>Lumeno will start automatically when you log in.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Unable to Change Login Settings</source>
        <translation>Unable to Change Autostart Settings</translation>
    </message>
    <message>
        <source>Keep Lumeno in your Applications folder and try again. You can also check Login Items in System Settings.</source>
        <translation>Make sure your autostart folder (%{autostartFolder}) can be written, then try again. You can also check the startup applications in your desktop’s settings.</translation>
    </message>
    <message>
        <source>Open Login Items Settings</source>
        <translation>Open Autostart Settings</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Licenses</source>
        <translation>Licenses</translation>
    </message>
    <message>
        <source>Lumeno Setup</source>
        <translation>Lumeno Setup</translation>
    </message>
    <message>
        <source>Set Up Lumeno</source>
        <translation>Set Up Lumeno</translation>
    </message>
    <message>
        <source>Installed in Applications</source>
        <translation>Lumeno Is Installed</translation>
    </message>
    <message>
        <source>Install Lumeno</source>
        <translation>Install Lumeno</translation>
    </message>
    <message>
        <source>Keep Lumeno in Applications.</source>
        <translation>Keep Lumeno where it is installed.</translation>
    </message>
    <message>
        <source>Move Lumeno to Applications, then quit and reopen it.</source>
        <translation>Install Lumeno into a program folder such as ~/.local/bin or /usr/local/bin, then quit and reopen it.</translation>
    </message>
    <message>
        <source>Show in Finder</source>
        <translation>Show in File Manager</translation>
    </message>
    <message>
        <source>Allow Accessibility Access</source>
        <translation>Allow Keyboard Access</translation>
    </message>
    <message>
        <source>Accessibility Access Allowed</source>
        <translation>Keyboard Access Allowed</translation>
    </message>
    <message>
        <source>Allow access to control display brightness with your keyboard.</source>
        <translation>Allow access to control display brightness with your keyboard.</translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation>Open Keyboard Settings</translation>
    </message>
    <message>
        <source>Permission Help</source>
        <translation>Keyboard Help</translation>
    </message>
    <message>
        <source>Hide Help</source>
        <translation>Hide Help</translation>
    </message>
    <message>
        <source>Remove Lumeno from the permission list. Add it again from Applications, then turn it on.</source>
        <translation>Make sure no other program uses the brightness keys: look in your desktop’s keyboard shortcut and power settings, then click Check Again.</translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation>Check Again</translation>
    </message>
    <message>
        <source>Press a brightness key to adjust your displays. Lumeno runs in the menu bar.</source>
        <translation>Press a brightness key to adjust your displays. Lumeno runs in the system tray.</translation>
    </message>
    <message>
        <source>Brightness control isn’t available. Check for updates from the menu bar.</source>
        <translation>Brightness control isn’t available. Check for updates from Lumeno’s menu in the system tray.</translation>
    </message>
    <message>
        <source>Waiting for Permission</source>
        <translation>Waiting for Keyboard Access</translation>
    </message>
    <message>
        <source>Turn on Lumeno in System Settings.</source>
        <translation>Approve Lumeno’s brightness shortcuts when your desktop asks, or bind the brightness keys to “lumeno step up” and “lumeno step down” in your desktop’s keyboard shortcut settings.</translation>
    </message>
    <message>
        <source>Checking connected displays…</source>
        <translation>Checking connected displays…</translation>
    </message>
    <message>
        <source>Connect and wake a supported display, then click Check Again.</source>
        <translation>Connect and wake a supported display, then click Check Again.</translation>
    </message>
    <message>
        <source>What Lumeno found:</source>
        <translation>What Lumeno found:</translation>
    </message>
    <message>
        <source>Quit and reopen Lumeno. If needed, follow Permission Help below.</source>
        <translation>Another program is using the brightness keys. Turn off its brightness shortcuts in your desktop’s keyboard or power settings, then click Check Again.</translation>
    </message>
    <message>
        <source>The update server could not be reached. Check that this computer is online.</source>
        <translation>The update server could not be reached. Check that this computer is online.</translation>
    </message>
    <message>
        <source>The update server’s certificate was refused, so its answer cannot be trusted.</source>
        <translation>The update server’s certificate was refused, so its answer cannot be trusted.</translation>
    </message>
    <message>
        <source>The update server answered with an error (HTTP status %1).</source>
        <translation>The update server answered with an error (HTTP status %1).</translation>
    </message>
    <message>
        <source>The update server sent Lumeno to an address that is not secure.</source>
        <translation>The update server sent Lumeno to an address that is not secure.</translation>
    </message>
    <message>
        <source>The update server redirected Lumeno too many times.</source>
        <translation>The update server redirected Lumeno too many times.</translation>
    </message>
    <message>
        <source>The update server sent far more than an update feed.</source>
        <translation>The update server sent far more than an update feed.</translation>
    </message>
    <message>
        <source>The update server did not answer in time.</source>
        <translation>The update server did not answer in time.</translation>
    </message>
    <message>
        <source>The update check failed: %1</source>
        <translation>The update check failed: %1</translation>
    </message>
    <message>
        <source>The update server’s answer is not an update feed.</source>
        <translation>The update server’s answer is not an update feed.</translation>
    </message>
    <message>
        <source>Lumeno could not check for updates.</source>
        <translation>Lumeno could not check for updates.</translation>
    </message>
    <message>
        <source>You’re up to date.</source>
        <translation>You’re up to date.</translation>
    </message>
    <message>
        <source>Lumeno %1 is the newest version available.</source>
        <translation>Lumeno %1 is the newest version available.</translation>
    </message>
    <message>
        <source>Software Update</source>
        <translation>Software Update</translation>
    </message>
    <message>
        <source>Checking for Updates…</source>
        <translation>Checking for Updates…</translation>
    </message>
    <message>
        <source>A new version of Lumeno is available.</source>
        <translation>A new version of Lumeno is available.</translation>
    </message>
    <message>
        <source>Lumeno %1 is out. You have version %2.</source>
        <translation>Lumeno %1 is out. You have version %2.</translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation>Release Notes</translation>
    </message>
    <message>
        <source>Download…</source>
        <translation>Download…</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>Skip This Version</translation>
    </message>
    <message>
        <source>Remind Me Later</source>
        <translation>Remind Me Later</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Quit and reopen Lumeno. If needed, follow Permission Help below.</source>
        <comment>GNOME</comment>
        <translation>GNOME is using the brightness keys. In a terminal, run “gsettings set org.gnome.settings-daemon.plugins.media-keys screen-brightness-up-static '[]'”, then the same for screen-brightness-down-static, and click Check Again.</translation>
    </message>
    <message>
        <source>Quit and reopen Lumeno. If needed, follow Permission Help below.</source>
        <comment>KDE</comment>
        <translation>KDE’s power management is using the brightness keys. In System Settings, open Shortcuts, choose Power Management and remove the shortcuts of “Increase Screen Brightness” and “Decrease Screen Brightness”, then click Check Again.</translation>
    </message>
    <message>
        <source>Quit and reopen Lumeno. If needed, follow Permission Help below.</source>
        <comment>XFCE</comment>
        <translation>Xfce’s Power Manager is using the brightness keys. In its settings, on the General tab, turn off “Handle display brightness keys”, then click Check Again.</translation>
    </message>
    <message>
        <source>Quit and reopen Lumeno. If needed, follow Permission Help below.</source>
        <comment>MATE</comment>
        <translation>MATE’s Power Manager is using the brightness keys and has no setting to give them up. Turn off “Power Manager” in Startup Applications, log out and back in, then click Check Again.</translation>
    </message>
    <message>
        <source>Quit and reopen Lumeno. If needed, follow Permission Help below.</source>
        <comment>X-Cinnamon</comment>
        <translation>Cinnamon is using the brightness keys. In a terminal, run “gsettings set org.cinnamon.desktop.keybindings.media-keys screen-brightness-up '[]'”, then the same for screen-brightness-down, and click Check Again.</translation>
    </message>
    <message>
        <source>Click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts in the dialog that your desktop shows. If it shows none, bind the brightness keys to “lumeno step up” and “lumeno step down” in its keyboard settings.</source>
        <translation>Click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts in the dialog that your desktop shows. If it shows none, bind the brightness keys to “lumeno step up” and “lumeno step down” in its keyboard settings.</translation>
    </message>
    <message>
        <source>Approve Lumeno’s brightness shortcuts in the dialog that your desktop shows.</source>
        <translation>Approve Lumeno’s brightness shortcuts in the dialog that your desktop shows.</translation>
    </message>
    <message>
        <source>You declined Lumeno’s brightness shortcuts. To use the brightness keys with Lumeno, click “Open Keyboard Settings” and approve them.</source>
        <translation>You declined Lumeno’s brightness shortcuts. To use the brightness keys with Lumeno, click “Open Keyboard Settings” and approve them.</translation>
    </message>
    <message>
        <source>The desktop portal could not bind Lumeno’s brightness shortcuts. Click “Open Keyboard Settings” to try again, or bind the brightness keys to “lumeno step up” and “lumeno step down” in your desktop’s keyboard settings.</source>
        <translation>The desktop portal could not bind Lumeno’s brightness shortcuts. Click “Open Keyboard Settings” to try again, or bind the brightness keys to “lumeno step up” and “lumeno step down” in your desktop’s keyboard settings.</translation>
    </message>
    <message>
        <source>Your desktop approved Lumeno’s brightness shortcuts but kept the brightness keys for itself. Follow Keyboard Help below.</source>
        <translation>Your desktop approved Lumeno’s brightness shortcuts but kept the brightness keys for itself. Follow Keyboard Help below.</translation>
    </message>
    <message>
        <source>Your desktop registered Lumeno’s brightness shortcuts but gave them no key. Click “Open Keyboard Settings”, find Lumeno’s two brightness shortcuts and assign the brightness keys to them.</source>
        <translation>Your desktop registered Lumeno’s brightness shortcuts but gave them no key. Click “Open Keyboard Settings”, find Lumeno’s two brightness shortcuts and assign the brightness keys to them.</translation>
    </message>
    <message>
        <source>Your desktop offers no global shortcuts to programs. Bind the brightness keys to “lumeno step up” and “lumeno step down” in its keyboard settings, for example in sway: bindsym XF86MonBrightnessUp exec lumeno step up</source>
        <translation>Your desktop offers no global shortcuts to programs. Bind the brightness keys to “lumeno step up” and “lumeno step down” in its keyboard settings, for example in sway: bindsym XF86MonBrightnessUp exec lumeno step up</translation>
    </message>
    <message>
        <source>If your desktop keeps its own binding of the brightness keys, remove it in its keyboard shortcut settings, then click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts.</source>
        <translation>If your desktop keeps its own binding of the brightness keys, remove it in its keyboard shortcut settings, then click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts.</translation>
    </message>
    <message>
        <source>Increase the brightness of every display</source>
        <translation>Increase the brightness of every display</translation>
    </message>
    <message>
        <source>Decrease the brightness of every display</source>
        <translation>Decrease the brightness of every display</translation>
    </message>
    <message>
        <source>If your desktop keeps its own binding of the brightness keys, remove it in its keyboard shortcut settings, then click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts.</source>
        <comment>GNOME</comment>
        <translation>GNOME keeps its own binding of the brightness keys. In a terminal, run “gsettings set org.gnome.settings-daemon.plugins.media-keys screen-brightness-up-static '[]'”, then the same for screen-brightness-down-static. Then click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts.</translation>
    </message>
    <message>
        <source>If your desktop keeps its own binding of the brightness keys, remove it in its keyboard shortcut settings, then click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts.</source>
        <comment>KDE</comment>
        <translation>KDE’s power management keeps its own binding of the brightness keys. In System Settings, open Shortcuts, choose Power Management and remove the shortcuts of “Increase Screen Brightness” and “Decrease Screen Brightness”. Then click “Open Keyboard Settings” and approve Lumeno’s brightness shortcuts.</translation>
    </message>
    <message>
        <source>No tray on this desktop shows Lumeno’s icon, so its menu is here. Launch Lumeno again to bring this window back.</source>
        <translation>No tray on this desktop shows Lumeno’s icon, so its menu is here. Launch Lumeno again to bring this window back.</translation>
    </message>
    <message>
        <source>No tray on this desktop shows Lumeno’s icon, so its menu is here. Launch Lumeno again to bring this window back.</source>
        <comment>GNOME</comment>
        <translation>GNOME shows Lumeno’s icon in its top bar once the AppIndicator extension is on (Debian package gnome-shell-extension-appindicator). Until then Lumeno’s menu is here: launch Lumeno again to bring this window back.</translation>
    </message>
    <message>
        <source>Couldn’t Open the Address</source>
        <translation>Couldn’t Open the Address</translation>
    </message>
    <message>
        <source>No application on this desktop opens it. Copy the address to open it elsewhere:</source>
        <translation>No application on this desktop opens it. Copy the address to open it elsewhere:</translation>
    </message>
    <message>
        <source>Couldn’t Open the Location</source>
        <translation>Couldn’t Open the Location</translation>
    </message>
    <message>
        <source>No application on this desktop opens it. Copy the path to open it yourself:</source>
        <translation>No application on this desktop opens it. Copy the path to open it yourself:</translation>
        <source>Brightness</source>
        <translation>Brightness</translation>
        <source>Add these lines to sway’s configuration (~/.config/sway/config), then run “swaymsg reload”:</source>
        <translation>Add these lines to sway’s configuration (~/.config/sway/config), then run “swaymsg reload”:</translation>
    </message>
    <message>
        <source>Copy Lines</source>
        <translation>Copy Lines</translation>
    </message>
    <message>
        <source>Use Brightness Keys with Lumeno</source>
        <translation>Use Brightness Keys with Lumeno</translation>
    </message>
    <message>
        <source>Give Brightness Keys Back</source>
        <translation>Give Brightness Keys Back</translation>
    </message>
    <message>
        <source>Use Brightness Keys with Lumeno?</source>
        <translation>Use Brightness Keys with Lumeno?</translation>
    </message>
    <message>
        <source>Lumeno will change these settings of %1 with the desktop’s own settings tool:</source>
        <translation>Lumeno will change these settings of %1 with the desktop’s own settings tool:</translation>
    </message>
    <message>
        <source>To undo it, click “Give Brightness Keys Back” in Lumeno’s setup window, or run “lumeno keys give-back” in a terminal.</source>
        <translation>To undo it, click “Give Brightness Keys Back” in Lumeno’s setup window, or run “lumeno keys give-back” in a terminal.</translation>
    </message>
    <message>
        <source>The Brightness Keys Were Not Changed</source>
        <translation>The Brightness Keys Were Not Changed</translation>
    </message>
    <message>
        <source>Lumeno could not change the desktop’s setting and put back what it had changed. Make sure you are logged in to the desktop’s own session, then try again.</source>
        <translation>Lumeno could not change the desktop’s setting and put back what it had changed. Make sure you are logged in to the desktop’s own session, then try again.</translation>
    </message>
    <message>
        <source>Some Settings Could Not Be Put Back</source>
        <translation>Some Settings Could Not Be Put Back</translation>
    </message>
    <message>
        <source>Lumeno keeps what it still has to put back. Click “Give Brightness Keys Back” again, or run “lumeno keys give-back” in a terminal.</source>
        <translation>Lumeno keeps what it still has to put back. Click “Give Brightness Keys Back” again, or run “lumeno keys give-back” in a terminal.</translation>
    </message>
    <message>
        <source>GNOME’s media keys</source>
        <translation>GNOME’s media keys</translation>
    </message>
    <message>
        <source>Cinnamon’s media keys</source>
        <translation>Cinnamon’s media keys</translation>
    </message>
    <message>
        <source>Xfce’s Power Manager</source>
        <translation>Xfce’s Power Manager</translation>
    </message>
    <message>
        <source>Your desktop has no dialog for Lumeno’s shortcuts. Bind the brightness keys to “lumeno step up” and “lumeno step down” in its own keyboard settings; once the first step arrives, Lumeno counts the keys as working.</source>
        <translation>Your desktop has no dialog for Lumeno’s shortcuts. Bind the brightness keys to “lumeno step up” and “lumeno step down” in its own keyboard settings; once the first step arrives, Lumeno counts the keys as working.</translation>
    </message>
    <message>
        <source>Another program is using the brightness keys, for example xbindkeys or sxhkd. Remove its bindings of the brightness keys, then click Check Again.</source>
        <translation>Another program is using the brightness keys, for example xbindkeys or sxhkd. Remove its bindings of the brightness keys, then click Check Again.</translation>
    </message>
    <message>
        <source>GNOME’s media keys are using the brightness keys; GNOME’s Settings do not show them. Click “Use Brightness Keys with Lumeno” to turn them off.</source>
        <translation>GNOME’s media keys are using the brightness keys; GNOME’s Settings do not show them. Click “Use Brightness Keys with Lumeno” to turn them off.</translation>
    </message>
    <message>
        <source>Cinnamon is using the brightness keys. Click “Use Brightness Keys with Lumeno” to turn off its brightness shortcuts.</source>
        <translation>Cinnamon is using the brightness keys. Click “Use Brightness Keys with Lumeno” to turn off its brightness shortcuts.</translation>
    </message>
    <message>
        <source>KDE’s power management is using the brightness keys. Click “Open Shortcut Settings”, choose Power Management and remove the shortcuts of “Increase Screen Brightness” and “Decrease Screen Brightness”, then click Check Again.</source>
        <translation>KDE’s power management is using the brightness keys. Click “Open Shortcut Settings”, choose Power Management and remove the shortcuts of “Increase Screen Brightness” and “Decrease Screen Brightness”, then click Check Again.</translation>
    </message>
    <message>
        <source>Xfce’s Power Manager is using the brightness keys. Click “Use Brightness Keys with Lumeno”, or click “Open Power Manager Settings” and on the General tab turn off “Handle display brightness keys”, then click Check Again.</source>
        <translation>Xfce’s Power Manager is using the brightness keys. Click “Use Brightness Keys with Lumeno”, or click “Open Power Manager Settings” and on the General tab turn off “Handle display brightness keys”, then click Check Again.</translation>
    </message>
    <message>
        <source>MATE’s Power Manager is using the brightness keys and has no setting to give them up. Click “Open Startup Programs”, turn off “Power Manager”, log out and back in, then click Check Again.</source>
        <translation>MATE’s Power Manager is using the brightness keys and has no setting to give them up. Click “Open Startup Programs”, turn off “Power Manager”, log out and back in, then click Check Again.</translation>
    </message>
    <message>
        <source>Open Shortcut Settings</source>
        <translation>Open Shortcut Settings</translation>
    </message>
    <message>
        <source>Open Power Manager Settings</source>
        <translation>Open Power Manager Settings</translation>
    </message>
    <message>
        <source>Open Startup Programs</source>
        <translation>Open Startup Programs</translation>
    </message>
</context>
</TS>
