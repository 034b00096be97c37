#pragma once
// The commands of the menus "密钥协商(6)" and "密钥协商新(6)": requests of AFN 06H, the
// security forms opened from them and the cipher machine's device commands; and, at
// start-up, the AFN 06H answer handlers and the cipher-machine session form.
class TMainForm;
class TMenuHandlers;

void RegisterSecurityCommands(TMenuHandlers& handlers);

// "006 公钥验证  1": TFPubKeyCheck, and on OK F6 from its buffer.
void AFN6FN006Click();
// "打开设备1": the connect dialog, then CipherBox ConnectDevice; the result in the downlink pane.
void N14Click();

// The commands into the window's menus, the answer handlers into its dispatch and the
// start-up instance of TFA6F12SetNEW into its variable.
void WireSecurity(TMainForm& window);
