export { checkForNewVersion } from "./checkForNewVersion";
export { installUpdate } from "./installUpdate";
export type { UpdateInformation } from "./model";
export { probeSelfUpdate } from "./probeSelfUpdate";
export { getUpdateCheckEnabled, setUpdateCheckEnabled, writeDismissedVersion } from "./updateCheckSetting";
export { UpdateNotice, type UpdateNoticeProps } from "./UpdateNotice";
